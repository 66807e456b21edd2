// CGUIBase: what the application's clickable controls share. The look is a
// copy of an animation resource whose frames are the normal, hovered and
// pressed states; the control activates when the left button is released over
// it. Optionally the hit test follows the animation's alpha channel (a hit
// mask), a sound plays on press, and a caption is drawn with a font.
//
// Controls are added to a qvxGUIManager, which owns and deletes them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/qvx.h"
#include "helpers/qvxAnimation.h"
#include "helpers/qvxGUIObject.h"
#include "helpers/qvxRect.h"

class qvxFontX;

class CGUIBase : public qvxGUIObject {
public:
    // Pixels whose alpha is at least this much count as part of the control
    // once the hit mask is built.
    static constexpr int kHitAlpha = 11;
    // Largest hit mask built, in pixels of all frames together (2 MB of bits).
    static constexpr double kMostHitMaskPixels = 16777216.0;

    // At the position stored with the animation resource in its script.
    // `animation` is copied (the resource manager keeps its own); a null one
    // gives an empty control that nothing hits. `font` is not owned and may
    // be null; `caption` may be null.
    CGUIBase(int id, const qvxAnimation* animation, qvxFontX* font, const char* caption);
    // At (x, y).
    CGUIBase(int id, float x, float y, const qvxAnimation* animation, qvxFontX* font, const char* caption);
    ~CGUIBase() override;

    // ---- Replaced engine operations
    void Enter() override;                         // clears pressed and hovered
    void OnHover(bool entered) override;           // hovered = entered
    bool OnCursorMove(float x, float y) override;  // hovered = hit test; false
    // Press: pressed when hovered (and the click sound). Release: answers
    // whether the cursor is over the control, which activates it.
    bool OnLeftButton(bool down) override;

    // ---- New operations
    // Builds the per-pixel mask from the animation texture's alpha (every
    // frame, row by row). False when the texture is missing or cannot be
    // locked, and, with a log line, when the frame size is not positive or
    // the mask would exceed kMostHitMaskPixels; the mask is then empty and
    // the rectangle alone decides.
    virtual bool BuildHitMask();
    // Played on press; 0 for silence. Not owned.
    virtual void SetClickSound(qvxEffect sound) { m_clickSound = sound; }

    // ---- State, for drawing and for tests
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hovered; }
    bool HasHitMask() const { return !m_hitMask.empty(); }
    // (x, y) relative to the control's top-left corner.
    bool HitTest(float x, float y) const;
    const qvxAnimation& GetAnimation() const { return m_animation; }
    const std::string& GetCaption() const { return m_caption; }

protected:
    qvxFontX* m_font;        // caption font, not owned, may be null
    bool m_pressed = false;
    bool m_hovered = false;
    std::vector<bool> m_hitMask;  // one bit per pixel of every frame; empty when not built
    qvxEffect m_clickSound = nullptr;
    qvxAnimation m_animation;
    int m_frameWidth;
    int m_frameHeight;
    qvxRect m_local;              // (0, 0, frame width, frame height)
    std::string m_caption;

private:
    void Place(int id, float x, float y, const char* caption);
};
