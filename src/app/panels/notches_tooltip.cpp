/*
 * Draws the card for one solve. Show records the solve, the side and the cursor position, and
 * requests the fade for the frame. Update advances the fade and drops the index once the card has
 * faded out. Render reads the solve again from the profile data each frame and draws the card,
 * date, number, time, penalty label and scramble box, all at the fade's alpha.
 */
#include "app/panels/notches_tooltip.h"

#include <cstdint>
#include <string>

#include "engine/core/qvx.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"
#include "session/human_time.h"
#include "session/profile_data.h"

namespace {

constexpr const char* kScript = "res/tooltip/notchestooltip.res";
constexpr float kBelowCursor = 10.0f;
constexpr uint32_t kCardRgb = 0xFFFFFF;
constexpr uint32_t kInfoRgb = 0xC8C8C8;
constexpr uint32_t kTimeRgb = 0xFFCC00;
constexpr uint32_t kPenaltyRgb = 0xFF0000;
constexpr uint32_t kScrambleRgb = 0xFFFFFF;

// Places on the card, from its top-left corner.
constexpr float kDateX = 85.0f, kDateY = 25.0f;
constexpr float kNumberX = 43.0f, kNumberY = 64.0f;
constexpr float kTimeX = 296.0f, kTimeY = 25.0f;
constexpr float kPenaltyX = 308.0f, kPenaltyY = 64.0f;

// Null means there is no penalty label, and Render then draws none.
const char* PenaltyLabel(int flag) {
    switch (flag) {
        case FLAG_PLUS2: return "+2";
        case FLAG_DNF: return "DNF";
        default: return nullptr;  // none, or a flag no file should hold
    }
}

}  // namespace

CNotchesTooltip::CNotchesTooltip()
    : m_engine(Engine_Acquire()), m_resources(std::make_unique<qvxResourceManager>(kScript)) {
    m_background = WidgetSprite(*m_resources, kScript, "sprTooltip");
    m_small = WidgetFont(*m_resources, kScript, "fntSmall");
    m_scramble = WidgetFont(*m_resources, kScript, "fntScramble");
    m_box = WidgetLayoutBox(*m_resources, kScript, "posComments");
}

CNotchesTooltip::~CNotchesTooltip() {
    m_resources.reset();
    m_engine->Engine_Release();
}

void CNotchesTooltip::Show(int index, bool leftOfCursor) {
    // Requests are ignored during a solve, so the fade runs out and the card disappears.
    if (CProfileData::Instance()->IsSolving()) return;
    m_fade.Request();
    m_index = index;
    m_leftOfCursor = leftOfCursor;
    // Fading out, the card stays where it was instead of following the pointer away.
    m_engine->Input_GetCursor(&m_cursorX, &m_cursorY);
}

void CNotchesTooltip::Update(float dt) {
    // A true result means the card has faded out. With the index at -1, Render draws nothing until
    // the next request.
    if (m_fade.Update(dt)) m_index = -1;
}

void CNotchesTooltip::Render() {
    CProfileData* data = CProfileData::Instance();
    // The list may have changed since the request (a deleted solve).
    if (m_index < 0 || m_index >= data->GetCount() || !data->GetSession()) return;
    const Notch& notch = data->GetSession()->notches[static_cast<size_t>(m_index)];

    // Without a background the card has no size, and the text is placed from the cursor position
    // alone.
    float width = m_background ? m_background->GetWidth() : 0.0f;
    float height = m_background ? m_background->GetHeight() : 0.0f;
    float x = m_cursorX, y = m_cursorY;
    // On the left side, the card's right edge sits at the cursor.
    if (m_leftOfCursor) x -= width;
    y += kBelowCursor;
    KeepTooltipOnScreen(&x, &y, width, height);

    // The fade's alpha goes into the top byte and is combined with each RGB constant. An alpha of
    // 128 gives a top byte of 0x80.
    uint32_t alpha = static_cast<uint32_t>(static_cast<int>(GetAlpha())) << 24;
    if (m_background) {
        m_background->SetColor(alpha | kCardRgb);
        m_background->RenderAt(x, y);
    }

    CHumanTime human;
    if (m_small) {
        m_small->SetColor(alpha | kInfoRgb);
        std::string date = human.FormatDate(static_cast<std::time_t>(notch.date), "%d.%m.%Y %H:%M");
        m_small->RenderText(x + kDateX, y + kDateY, ALIGN_CENTER, date.c_str());
        // The list number is one-based: index 0 is shown as 1.
        m_small->RenderTextF(x + kNumberX, y + kNumberY, ALIGN_CENTER, "%d", m_index + 1);

        m_small->SetColor(alpha | kTimeRgb);
        std::string time = human.Format(PenalisedTime(notch));
        m_small->RenderText(x + kTimeX, y + kTimeY, ALIGN_CENTER, time.c_str());

        if (const char* label = PenaltyLabel(notch.flag)) {
            m_small->SetColor(alpha | kPenaltyRgb);
            m_small->RenderText(x + kPenaltyX, y + kPenaltyY, ALIGN_CENTER, label);
        }
    }
    if (m_scramble) {
        m_scramble->SetColor(alpha | kScrambleRgb);
        // A comment goes above the scramble, separated by a dash line; without a comment the box
        // holds only the scramble.
        std::string text = notch.comments.empty() ? notch.scramble.str()
                                                  : notch.comments.str() + "\n-\n" + notch.scramble.str();
        // The layout box is relative to the card, so it moves with the card's clamped position.
        m_scramble->RenderBox(x + m_box.x, y + m_box.y, m_box.width, m_box.height, ALIGN_CENTER | ALIGN_MIDDLE,
                              text.c_str());
    }
}
