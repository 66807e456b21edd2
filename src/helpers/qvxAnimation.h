// qvxAnimation: a sprite whose texture rectangle steps through equally sized
// frames at a fixed rate. Frames run left to right from the first frame's
// rectangle and continue on the following rows at x 0 when they reach the
// right edge of the image, so one texture can hold a grid of frames.
#pragma once

#include "helpers/qvxSprite.h"

// Mode bits.
constexpr int ANIM_FWD = 0;
constexpr int ANIM_REV = 1;
constexpr int ANIM_NOPINGPONG = 0;
constexpr int ANIM_PINGPONG = 2;
constexpr int ANIM_NOLOOP = 0;
constexpr int ANIM_LOOP = 4;

class qvxAnimation : public qvxSprite {
public:
    // Stopped on frame 0, mode ANIM_LOOP. x, y, w, h are frame 0's rectangle.
    // A frame count below 1 counts as 1; fps 0 or below never advances.
    qvxAnimation(qvxTexture* tex, int frames, float fps, float x, float y, float w, float h);
    qvxAnimation(const qvxAnimation& other) = default;
    qvxAnimation& operator=(const qvxAnimation& other) = default;
    ~qvxAnimation() override = default;

    // Starts from the first frame (the last one in reverse); the first
    // Update after Play only starts the timer.
    void Play();
    void Stop() { m_playing = false; }
    void Resume() { m_playing = true; }
    // Advances by `dt` seconds of frame time. At most one back-and-forth pass
    // over the frames per call (1024 steps at most): at rates too high to
    // time (infinite, 1e10) the rest of the time is dropped.
    void Update(float dt);

    // Stores the mode and the step direction; the frame stays.
    void SetMode(int mode);
    void SetSpeed(float fps);
    // Any integer: taken modulo the frame count.
    void SetFrame(int frame);

    int GetFrame() const { return m_frame; }
    int GetFrames() const { return m_frames; }
    int GetMode() const { return m_mode; }
    float GetSecondsPerFrame() const { return m_secondsPerFrame; }
    bool IsPlaying() const { return m_playing; }

private:
    int m_imageWidth;
    bool m_playing = false;
    float m_secondsPerFrame = 0.0f;
    float m_timer = -1.0f;  // -1: started, the first update still pending
    int m_mode = ANIM_LOOP;
    int m_delta = 1;
    int m_frames;
    int m_frame = 0;
};
