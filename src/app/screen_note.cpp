#include "app/screen_note.h"

#include "engine/core/qvx.h"
#include "helpers/qvxxFont/qvxFontX.h"

namespace {
// The session label's place.
constexpr float kCentreX = 400.0f;
constexpr float kLineY = 24.0f;
// Inside the main panel of the background (x 156 to 644), clear of the
// settings gear at its top right (from x 610).
constexpr float kMaxWidth = 400.0f;
// Amber: it must stand out from the grey label it replaces, and it is not
// the accent green that means "done".
constexpr uint32_t kColour = 0xFFFFC857;
// Red: something is wrong for as long as the program runs.
constexpr uint32_t kLastingColour = 0xFFFF6A5A;
}  // namespace

CScreenNote::CScreenNote(qvxFontX* font) : m_engine(Engine_Acquire()), m_font(font) {}

CScreenNote::~CScreenNote() { m_engine->Engine_Release(); }

void CScreenNote::Show(const std::string& text) {
    m_text = text;
    m_left = kSeconds;
    m_engine->Log_Write("Note: %s", text.c_str());
}

void CScreenNote::Update(float seconds) {
    if (!IsVisible()) return;
    if (m_engine->Input_PressedKey() != 0) {
        m_left = 0.0f;
        return;
    }
    m_left -= seconds;
}

void CScreenNote::SetLasting(const std::string& text) {
    m_lasting = text;
    if (!text.empty()) m_engine->Log_Write("Warning on screen: %s", text.c_str());
}

void CScreenNote::Render() {
    if (!m_font) return;
    if (IsVisible())
        Draw(m_text, kColour);
    else if (HasLasting())
        Draw(m_lasting, kLastingColour);
}

void CScreenNote::Draw(const std::string& text, uint32_t colour) {
    const uint32_t fontColour = m_font->GetColor();
    const float scale = m_font->GetScale();
    // A long note (a long file name) is drawn smaller rather than cut.
    const float width = m_font->GetTextWidth(text.c_str(), false);
    if (width > kMaxWidth) m_font->SetScale(scale * kMaxWidth / width);
    m_font->SetColor(colour);
    // Drawn as plain text, never as a format: a file name may hold a "%".
    m_font->RenderText(kCentreX, kLineY, 2, text.c_str());
    m_font->SetColor(fontColour);
    m_font->SetScale(scale);
}
