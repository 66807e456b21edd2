// CGUIScrollBar: a thumb sliding along a straight track, vertical or
// horizontal, whose place maps to an integer value in a range. The thumb is
// the control's animation (frames: normal, hovered, pressed), drawn with its
// hot spot at the thumb's centre line; the track is part of the background art.
//
// The manager reports the bar's id when it is pressed, on every cursor move
// while it is dragged, and on every wheel turn over it.
#pragma once

#include "app/widgets/gui_base.h"

class CGUIScrollBar : public CGUIBase {
public:
    // At the animation resource's stored position, or at (x, y); `length` is
    // the track length in pixels. The range starts as 0 .. length.
    CGUIScrollBar(int id, float length, const qvxAnimation* animation, bool vertical);
    CGUIScrollBar(int id, float x, float y, float length, const qvxAnimation* animation, bool vertical);
    ~CGUIScrollBar() override;

    void Render() override;
    bool OnCursorMove(float x, float y) override;
    bool OnLeftButton(bool down) override;
    // Turning the wheel up (a negative delta) moves towards the maximum.
    bool OnWheel(int delta) override;

    // Stores the range; the value is not touched. The maximum may be below
    // the minimum (an inverted range).
    void SetRange(int minimum, int maximum);
    // Raised to the minimum, then lowered to the maximum: with an inverted
    // range the maximum wins.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }
    bool IsVertical() const { return m_vertical; }

    // Where Render puts the thumb's hot spot.
    void GetThumbPosition(float* x, float* y) const;

private:
    void SetGeometry(float x, float y, float length);
    // Distance of the thumb's centre from its first place, 0 .. travel.
    float ThumbTravel() const;

    bool m_vertical;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    float m_halfThumb = 0.0f;
    float m_travel = 0.0f;
};
