/*
 * Maps the place of a thumb along a track to an integer in a range. SetGeometry sizes the
 * rectangle to the whole track and derives the thumb's travel; Render turns the value into a thumb
 * position through ThumbTravel. A press starts a drag, each cursor move while pressed turns the
 * position back into a value, and the wheel steps the value through SetValue's clamping.
 */
#include "app/widgets/gui_scroll_bar.h"

#include <cmath>

CGUIScrollBar::CGUIScrollBar(int id, float length, const qvxAnimation* animation, bool vertical)
    : CGUIBase(id, animation, nullptr, nullptr), m_vertical(vertical) {
    // rect's corner is the stored position the base constructor placed it at.
    SetGeometry(rect.x1, rect.y1, length);
}

CGUIScrollBar::CGUIScrollBar(int id, float x, float y, float length, const qvxAnimation* animation, bool vertical)
    : CGUIBase(id, x, y, animation, nullptr, nullptr), m_vertical(vertical) {
    SetGeometry(x, y, length);
}

CGUIScrollBar::~CGUIScrollBar() = default;

void CGUIScrollBar::SetGeometry(float x, float y, float length) {
    m_minimum = 0;
    // The range starts 0 .. length, with the length truncated to an int.
    m_maximum = static_cast<int>(length);
    m_value = 0;
    if (m_vertical) {
        rect.Set(x, y, x + static_cast<float>(m_frameWidth), y + length);
    } else {
        rect.Set(x, y, x + length, y + static_cast<float>(m_frameHeight));
    }
    int thumb = m_vertical ? m_frameHeight : m_frameWidth;
    // Integer halving: a 21-pixel thumb gives 10.
    m_halfThumb = static_cast<float>(thumb / 2);
    // A 200-pixel track with a 20-pixel thumb leaves 180 of travel; a thumb longer than the track
    // makes it negative.
    m_travel = length - static_cast<float>(thumb);
}

void CGUIScrollBar::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void CGUIScrollBar::SetValue(int value) {
    if (value < m_minimum) value = m_minimum;
    if (value > m_maximum) value = m_maximum;
    m_value = value;
}

float CGUIScrollBar::ThumbTravel() const {
    // An empty range has no proportion to show: the thumb rests at the start.
    if (m_maximum == m_minimum) return 0.0f;
    // Range 0 .. 100, value 50, travel 180: the thumb sits 90 past its first place.
    return static_cast<float>(m_value - m_minimum) * m_travel / static_cast<float>(m_maximum - m_minimum);
}

void CGUIScrollBar::GetThumbPosition(float* x, float* y) const {
    if (m_vertical) {
        *x = rect.x1 + (rect.x2 - rect.x1) * 0.5f;
        *y = rect.y1 + m_halfThumb + ThumbTravel();
    } else {
        *x = rect.x1 + m_halfThumb + ThumbTravel();
        *y = rect.y1 + (rect.y2 - rect.y1) * 0.5f;
    }
}

void CGUIScrollBar::Render() {
    m_animation.SetFrame(m_pressed ? 2 : (m_hovered ? 1 : 0));
    float x, y;
    GetThumbPosition(&x, &y);
    m_animation.RenderAt(x, y);
}

bool CGUIScrollBar::OnLeftButton(bool down) {
    // The manager offers the press only when the cursor is over the bar, so
    // the hit mask is not consulted here.
    m_pressed = down;
    if (!down) return false;
    if (m_clickSound) s_engine->Sound_Play(m_clickSound);
    return true;
}

bool CGUIScrollBar::OnCursorMove(float x, float y) {
    if (!m_pressed) return false;
    // The cursor is relative to the control, so this is the thumb centre's distance along the
    // track.
    float p = (m_vertical ? y : x) - m_halfThumb;
    if (p < 0.0f) p = 0.0f;
    if (p > m_travel) p = m_travel;
    // A track no longer than the thumb leaves nowhere to drag to.
    float share = m_travel > 0.0f ? p * static_cast<float>(m_maximum - m_minimum) / m_travel : 0.0f;
    // The inverse of ThumbTravel: p 90 of 180 over 0 .. 100 gives 50; the fraction is dropped
    // towards zero.
    m_value = static_cast<int>(std::trunc(static_cast<float>(m_minimum) + share));
    return true;
}

bool CGUIScrollBar::OnWheel(int delta) {
    // A delta of -1 (wheel up) raises the value by 1.
    SetValue(m_value - delta);
    return true;
}
