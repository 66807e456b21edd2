// CGUIButton: the push button of every screen element. Frame 0 of its
// animation is the normal look, 1 hovered, 2 hovered and pressed; an optional
// caption is centred on it. The owner can shift it by an offset from the
// place it was built at (the time list moves its last-solve buttons that way).
//
// Activation is CGUIBase's: the manager reports the button's id when the left
// button is released over it.
#pragma once

#include <cstdint>

#include "app/widgets/gui_base.h"

class CGUIButton : public CGUIBase {
public:
    // At the animation resource's stored position, or at (x, y). `font` (not
    // owned) and `caption` may be null.
    CGUIButton(int id, const qvxAnimation* animation, qvxFontX* font, const char* caption);
    CGUIButton(int id, float x, float y, const qvxAnimation* animation, qvxFontX* font, const char* caption);
    ~CGUIButton() override;

    void Render() override;
    // Colours every corner of the animation and, with a caption font, the font.
    void SetColor(uint32_t argb) override;
    // Back to the colours the animation and the font had when the button was built.
    virtual void RestoreColor();

    // Places the button at the given displacement from where it was built;
    // calling it again with the same values changes nothing, (0, 0) goes back.
    void SetOffset(float x, float y);
    float GetOffsetX() const { return m_offsetX; }
    float GetOffsetY() const { return m_offsetY; }

private:
    void CaptureColors();

    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    uint32_t m_normalColor = 0xFFFFFFFFu;
    uint32_t m_captionColor = 0xFFFFFFFFu;
};
