// CTooltipFade: the opacity of a tooltip that its owners keep asking for
// every frame. A request holds it up for 0.1 s; while held it rises by 1000
// per second, afterwards it falls by 550 per second, always within 0 .. 255.
// Shared by the general tooltip and the time list's card.
#pragma once

class CTooltipFade {
public:
    static constexpr float kHoldSeconds = 0.1f;
    static constexpr float kRisePerSecond = 1000.0f;
    static constexpr float kFallPerSecond = 550.0f;

    // A request for this frame.
    void Request();
    // Once a frame, before that frame's requests. Answers true when the
    // opacity is 0 afterwards, so the owner forgets what it showed.
    bool Update(float dt);

    // Nothing changes before the next frame's request, or its absence:
    // faded out, or fully shown and asked for in this very frame. A fade
    // under way, or the hold counting down after the last request, moves on
    // without input and needs frames.
    bool Settled() const {
        return (m_alpha <= 0.0f && !m_showing) || (m_alpha >= 255.0f && m_showing && m_hold == kHoldSeconds);
    }

    float GetAlpha() const { return m_alpha; }
    bool IsShowing() const { return m_showing; }
    float GetHold() const { return m_hold; }

private:
    float m_alpha = 0.0f;
    float m_hold = 1.0f;
    bool m_showing = false;
};

// Screen the tooltips keep inside, in pixels.
constexpr float kTooltipScreenWidth = 800.0f;
constexpr float kTooltipScreenHeight = 600.0f;

// Pushes a box of the given size at (x, y) inside the screen: the right and
// bottom edges first, then the left and top ones.
void KeepTooltipOnScreen(float* x, float* y, float width, float height);
