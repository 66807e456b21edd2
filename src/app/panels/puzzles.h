// CPuzzles: the puzzle selector of the timing screen. A vertical strip of
// puzzle icons, four visible at a time, slides one icon up or down with two
// buttons or the wheel; a click on an icon or a digit key selects a puzzle;
// the icon under the cursor grows a little and names its puzzle in the
// general tooltip; the selected puzzle's icon is drawn again in the header.
//
// Puzzles are catalogue indexes (puzzles/catalogue.h). The timing screen
// reads GetSelected every frame and reacts to a change; it disables the
// selector from the start of an inspection until the solve stops.
#pragma once

#include <memory>

class QVX;
class qvxResourceManager;
class qvxGUIManager;
class qvxSprite;
class qvxAnimation;
class CDialogConfirmation;
class CTooltip;
class CComments;

class CPuzzles {
public:
    static constexpr float kPitch = 76.0f;          // pixels from one icon to the next
    static constexpr float kStripHeight = 304.0f;   // four icons
    static constexpr float kSlideSpeed = 76.0f * 8.0f;  // pixels per second
    static constexpr float kHoverScale = 1.05f;
    static constexpr float kClickTolerance = 5.0f;  // a click selects only while |offset| is below this
    static constexpr int kLastTop = 7;              // top when the last icon is at the bottom
    static constexpr float kHeaderX = 200.0f, kHeaderY = 74.0f;

    // Control ids of the two buttons.
    enum { kButtonPrev = 1, kButtonNext = 2 };
    // Slide states.
    enum { kStill = 0, kSlideToLower = 1, kSlideToHigher = 2 };

    // Loads "res/puzzles/resources"; enabled, nothing selected, strip at the top.
    CPuzzles();
    virtual ~CPuzzles();
    CPuzzles(const CPuzzles&) = delete;
    CPuzzles& operator=(const CPuzzles&) = delete;

    // The selected catalogue index; 11 until the first selection.
    int GetSelected() const { return m_selected; }
    // Clicks, wheel, buttons and keys act only while enabled.
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    bool IsEnabled() const { return m_enabled; }
    // The strip is on its way to the next icon: frames move it on.
    bool IsSliding() const { return m_slide != kStill; }
    // Selects index (clamped to 0..10) and scrolls the strip to show it.
    void Select(int index);
    // Once per frame: the slide, then input.
    void Update();
    // Once per frame, after every control and dialog has had the frame's
    // input: the icon under the cursor names its puzzle, and a click on it
    // selects it (while enabled and the strip is all but still).
    void AfterInput();
    // Strip (the hovered icon a little larger), masks, header icon, buttons.
    void Render();

private:
    // Button 1 is usable exactly when the strip can slide towards lower
    // indexes, button 2 when it can slide towards higher ones.
    void RefreshButtons();
    bool DialogOpen() const;
    // Top-left corner of the strip's hit area (the origin less the hot spot).
    void StripCorner(float* x, float* y) const;
    // Calls visit(index, x, y) for every icon the strip shows now, top
    // first, with the place of its hot spot.
    template <typename Visit>
    void ForEachShownIcon(Visit visit) const;

    QVX* m_engine;  // own reference, released in the destructor
    bool m_enabled = true;
    int m_selected;
    int m_slide = kStill;
    // Vertical displacement of the strip during a slide, pixels: from -76 up
    // to 0 towards lower indexes, from 0 down to -76 towards higher ones.
    float m_offset = 0.0f;
    int m_top = 0;  // index of the first visible icon, 0..7
    int m_hovered = -1;  // the icon under the cursor this frame; -1: none
    std::unique_ptr<qvxResourceManager> m_resources;
    std::unique_ptr<qvxGUIManager> m_controls;  // the two buttons
    // Owned by m_resources; null when the pack lacks them.
    qvxSprite* m_selection = nullptr;
    qvxSprite* m_maskUp = nullptr;
    qvxSprite* m_maskDown = nullptr;
    qvxAnimation* m_icons = nullptr;  // frame = catalogue index; its position is the strip's origin
    // Shared objects; not owned.
    CDialogConfirmation* m_confirmation;
    CTooltip* m_tooltip;
    CComments* m_comments;
};
