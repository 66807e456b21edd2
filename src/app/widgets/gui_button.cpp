/*
 * Draws a button in its hover and press state and lets its owner recolour and shift it. Both
 * constructors record the colours as built, so RestoreColor can undo SetColor. SetOffset never
 * stores the built position: it recovers it from the rectangle minus the previous offset.
 */
#include "app/widgets/gui_button.h"

#include "helpers/qvxxFont/qvxFontX.h"

CGUIButton::CGUIButton(int id, const qvxAnimation* animation, qvxFontX* font, const char* caption)
    : CGUIBase(id, animation, font, caption) {
    CaptureColors();
}

CGUIButton::CGUIButton(int id, float x, float y, const qvxAnimation* animation, qvxFontX* font,
                       const char* caption)
    : CGUIBase(id, x, y, animation, font, caption) {
    CaptureColors();
}

CGUIButton::~CGUIButton() = default;

void CGUIButton::CaptureColors() {
    // Only corner 0's colour is kept; RestoreColor puts that one colour back.
    m_normalColor = m_animation.GetColor(0);
    if (m_font) m_captionColor = m_font->GetColor();
}

void CGUIButton::Render() {
    // Pressed without hover means the cursor left during the press: frame 0.
    m_animation.SetFrame(m_hovered ? (m_pressed ? 2 : 1) : 0);
    m_animation.RenderAt(rect.x1, rect.y1);
    if (m_font) {
        float x = rect.x1 + (rect.x2 - rect.x1) / 2.0f;
        // Centres the line vertically: a 40-pixel-high button with a 20-pixel line draws it 10
        // below the top.
        float y = rect.y1 + (rect.y2 - rect.y1 - m_font->LineHeight()) / 2.0f;
        m_font->RenderText(x, y, ALIGN_CENTER, m_caption.c_str());
    }
}

void CGUIButton::SetColor(uint32_t argb) {
    CGUIBase::SetColor(argb);
    m_animation.SetColor(argb);
    if (m_font) m_font->SetColor(argb);
}

void CGUIButton::RestoreColor() {
    m_animation.SetColor(m_normalColor);
    if (m_font) m_font->SetColor(m_captionColor);
}

void CGUIButton::SetOffset(float x, float y) {
    // Built at x 100: SetOffset(20, 0) moves it to 120, a second SetOffset(20, 0) gives 20 + (120
    // - 20) = 120 again, and SetOffset(0, 0) returns it to 100.
    float left = x + (rect.x1 - m_offsetX);
    float top = y + (rect.y1 - m_offsetY);
    rect.Set(left, top, left + m_animation.GetWidth(), top + m_animation.GetHeight());
    m_offsetX = x;
    m_offsetY = y;
}
