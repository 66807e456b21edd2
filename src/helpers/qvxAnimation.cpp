#include "helpers/qvxAnimation.h"

#include <cmath>
#include <limits>

namespace {

// Far past any texture, but a float: an out-of-range conversion is undefined.
float ToFloat(double v) {
    const double most = std::numeric_limits<float>::max();
    return static_cast<float>(v > most ? most : v < -most ? -most : v);
}

}  // namespace

qvxAnimation::qvxAnimation(qvxTexture* tex, int frames, float fps, float x, float y, float w, float h)
    : qvxSprite(tex, x, y, w, h),
      m_imageWidth(tex ? m_engine->Texture_QueryWidth(tex, true) : 0),
      m_frames(frames < 1 ? 1 : frames) {
    SetSpeed(fps);
    SetFrame(0);
}

void qvxAnimation::SetSpeed(float fps) {
    // A rate of 0, a negative one or NaN would make Update spin for ever;
    // such an animation simply stays on its frame.
    m_secondsPerFrame = fps > 0.0f ? 1.0f / fps : std::numeric_limits<float>::infinity();
}

void qvxAnimation::Play() {
    m_playing = true;
    m_timer = -1.0f;
    if (m_mode & ANIM_REV) {
        m_delta = -1;
        SetFrame(m_frames - 1);
    } else {
        m_delta = 1;
        SetFrame(0);
    }
}

void qvxAnimation::SetMode(int mode) {
    m_mode = mode;
    m_delta = (mode & ANIM_REV) ? -1 : 1;
}

void qvxAnimation::SetFrame(int n) {
    n %= m_frames;
    if (n < 0) n += m_frames;
    m_frame = n;

    // The row arithmetic runs in doubles: a script may give any origin and
    // frame width, and their quotients need not fit an int.
    float fx = m_tx + m_width * static_cast<float>(n);
    float fy = m_ty;
    double imageWidth = m_imageWidth;
    double cols = m_width > 0.0f ? std::trunc(imageWidth / m_width) : 0.0;
    if (fx > imageWidth - m_width && cols > 0.0) {
        // Past the right edge: continue row by row below frame 0's row, from x 0.
        double rest = n - std::trunc((imageWidth - m_tx) / m_width);
        fx = ToFloat(m_width * std::fmod(rest, cols));
        fy = ToFloat(m_ty + (std::trunc(rest / cols) + 1.0) * m_height);
    }

    bool xFlip = m_xFlip, yFlip = m_yFlip, hsFlip = m_hsFlip;
    ForgetFlip();
    SetTexCoords(fx, fy, m_width, m_height);
    SetFlip(xFlip, yFlip, hsFlip);
}

void qvxAnimation::Update(float dt) {
    if (!m_playing) return;
    if (m_timer == -1.0f) {
        m_timer = 0.0f;
    } else {
        m_timer += dt;
    }
    // At an infinite rate a frame takes no time, and at a very high one its
    // time is below the timer's precision: subtracting it changes nothing.
    // One update therefore takes at most one full back-and-forth pass over
    // the frames (enough for any mode to reach its end), and never more than
    // a fixed number of steps, and drops the rest of the time, which at such
    // rates no one can see anyway.
    const int kMostSteps = 1024;
    int stepsLeft = m_frames < kMostSteps / 2 ? 2 * m_frames : kMostSteps;
    while (m_timer >= m_secondsPerFrame) {
        if (stepsLeft-- == 0) {
            m_timer = 0.0f;
            break;
        }
        m_timer -= m_secondsPerFrame;
        if (m_frame + m_delta == m_frames) {
            switch (m_mode) {
                case 2: case 6: case 7: m_delta = -m_delta; break;
                case 0: case 3: m_playing = false; break;
                default: break;
            }
        } else if (m_frame + m_delta < 0) {
            switch (m_mode) {
                case 3: case 6: case 7: m_delta = -m_delta; break;
                case 1: case 2: m_playing = false; break;
                default: break;
            }
        }
        if (!m_playing) break;
        SetFrame(m_frame + m_delta);
    }
}
