/*
 * Advances a tooltip's opacity frame by frame from its requests, and clamps a tooltip's box onto
 * the screen.
 */
#include "app/widgets/tooltip_fade.h"

#include <algorithm>

void CTooltipFade::Request() {
    m_showing = true;
    m_hold = kHoldSeconds;
}

bool CTooltipFade::Update(float dt) {
    if (m_hold > 0.0f) {
        m_hold -= dt;
        // Once the hold runs out, the opacity falls until the next Request.
        if (m_hold <= 0.0f) m_showing = false;
    }
    m_alpha += m_showing ? kRisePerSecond * dt : -kFallPerSecond * dt;
    if (m_alpha < 0.0f) m_alpha = 0.0f;
    if (m_alpha > 255.0f) m_alpha = 255.0f;
    return m_alpha <= 0.0f;
}

void KeepTooltipOnScreen(float* x, float* y, float width, float height) {
    *x = std::max(std::min(*x, kTooltipScreenWidth - width), 0.0f);
    *y = std::max(std::min(*y, kTooltipScreenHeight - height), 0.0f);
}
