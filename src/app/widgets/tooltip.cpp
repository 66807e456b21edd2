#include "app/widgets/tooltip.h"

#include <cstdint>

#include "app/widgets/widget_resources.h"
#include "engine/core/qvx.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"
#include "session/profile_data.h"

namespace {

constexpr const char* kScript = "res/tooltip/tooltip.res";
constexpr float kBelowCursor = 10.0f;
constexpr uint32_t kFrameRgb = 0xFFFFFF;
constexpr uint32_t kTextRgb = 0xC8C8C8;

}  // namespace

CTooltip::CTooltip() : m_engine(Engine_Acquire()), m_resources(std::make_unique<qvxResourceManager>(kScript)) {
    m_background = WidgetSprite(*m_resources, kScript, "sprTooltip");
    m_font = WidgetFont(*m_resources, kScript, "fntFont");
    WidgetBox box = WidgetLayoutBox(*m_resources, kScript, "posText");
    m_boxX = box.x;
    m_boxY = box.y;
    m_boxWidth = box.width;
    m_boxHeight = box.height;
}

CTooltip::~CTooltip() {
    m_resources.reset();
    m_engine->Engine_Release();
}

void CTooltip::Show(const char* text) {
    // Asked for at the time of the request: the session data is a shared
    // object of its own, destroyed before this one at exit.
    if (!text || CProfileData::Instance()->IsSolving()) return;
    m_fade.Request();
    m_text = text;
    // Where the pointer is while the tooltip is asked for; fading out, it
    // stays where it was instead of following the pointer away.
    m_engine->Input_GetCursor(&m_cursorX, &m_cursorY);
}

void CTooltip::Update(float dt) {
    if (m_fade.Update(dt)) m_text.clear();
}

void CTooltip::Render() {
    if (m_text.empty()) return;
    float x = m_cursorX, y = m_cursorY + kBelowCursor;
    float width = m_background ? m_background->GetWidth() : 0.0f;
    float height = m_background ? m_background->GetHeight() : 0.0f;
    KeepTooltipOnScreen(&x, &y, width, height);

    uint32_t alpha = static_cast<uint32_t>(static_cast<int>(m_fade.GetAlpha())) << 24;
    if (m_background) {
        m_background->SetColor(alpha | kFrameRgb);
        m_background->RenderAt(x, y);
    }
    if (m_font) {
        m_font->SetColor(alpha | kTextRgb);
        m_font->RenderBox(x + m_boxX, y + m_boxY, m_boxWidth, m_boxHeight, ALIGN_CENTER | ALIGN_MIDDLE,
                          m_text.c_str());
    }
}
