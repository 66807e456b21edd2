/*
 * Drives the puzzle strip. Its position is m_top plus a slide state and m_offset. A button press
 * or a wheel turn starts a slide. Each Update moves m_offset at kSlideSpeed until a whole pitch is
 * covered, then steps m_top by one and returns to still. Each frame calls Update for the slide,
 * buttons, wheel and digit keys. AfterInput then handles hover and click, after the other controls
 * have seen the frame's input, and Render draws. AfterInput and Render both place icons through
 * ForEachShownIcon, so the hit areas match the drawn positions.
 */
#include "app/panels/puzzles.h"

#include <cmath>

#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/gui_button.h"
#include "app/widgets/plain_key.h"
#include "app/widgets/tooltip.h"
#include "app/widgets/widget_resources.h"
#include "engine/core/qvx.h"
#include "helpers/qvxAnimation.h"
#include "helpers/qvxGUIManager.h"
#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "puzzles/catalogue.h"
#include "resources/resource_manager.h"

namespace {

constexpr const char* kScript = "res/puzzles/resources";

}  // namespace

CPuzzles::CPuzzles()
    : m_engine(Engine_Acquire()),
      m_selected(kNoPuzzle),
      m_resources(std::make_unique<qvxResourceManager>(kScript)),
      m_controls(std::make_unique<qvxGUIManager>()) {
    // The ids are 1 and 2, so buttons[id - 1] names each one; a button whose animation is missing
    // from the pack is not added.
    const char* buttons[] = {"btnPrev", "btnNext"};
    for (int id = kButtonPrev; id <= kButtonNext; ++id) {
        if (qvxAnimation* look = WidgetAnimation(*m_resources, kScript, buttons[id - 1])) {
            m_controls->AddControl(new CGUIButton(id, look, nullptr, nullptr));
        }
    }
    m_selection = WidgetSprite(*m_resources, kScript, "sprSelection");
    m_maskUp = WidgetSprite(*m_resources, kScript, "sprMaskUp");
    m_maskDown = WidgetSprite(*m_resources, kScript, "sprMaskDn");
    m_icons = WidgetAnimation(*m_resources, kScript, "animPuzzles");
    m_confirmation = CDialogConfirmation::Instance();
    m_tooltip = CTooltip::Instance();
    m_comments = CComments::Instance();
    RefreshButtons();
}

// The buttons were given animations loaded through m_resources, so the controls are freed before
// the resources.
CPuzzles::~CPuzzles() {
    m_engine->Engine_Release();
    m_controls.reset();
    m_resources.reset();
}

void CPuzzles::Select(int index) {
    m_selected = ClampPuzzleIndex(index);
    // Example: selecting 9 puts the top at kLastTop (7), showing icons 7 to 10, while selecting 3
    // puts the top at 3.
    m_top = m_selected < kLastTop ? m_selected : kLastTop;
    // A slide in progress would step the new top once more when it ends and
    // could carry the strip past either end; the selection places the strip
    // afresh instead.
    m_slide = kStill;
    m_offset = 0.0f;
    RefreshButtons();
}

void CPuzzles::RefreshButtons() {
    m_controls->EnableControl(kButtonPrev, m_top > 0);
    m_controls->EnableControl(kButtonNext, m_top != kLastTop);
}

bool CPuzzles::DialogOpen() const { return m_confirmation->IsVisible() || m_comments->IsVisible(); }

void CPuzzles::StripCorner(float* x, float* y) const {
    float x0 = 0.0f, y0 = 0.0f, hotX = 0.0f, hotY = 0.0f;
    // Without the icon animation the corner is (0, 0).
    if (m_icons) {
        m_icons->GetPosition(&x0, &y0);
        m_icons->GetHotSpot(&hotX, &hotY);
    }
    *x = x0 - hotX;
    *y = y0 - hotY;
}

void CPuzzles::Update() {
    const float dt = m_engine->Timer_FrameDelta();

    // The slide runs to its end whatever else happens, even under a dialog.
    if (m_slide == kSlideToLower) {
        m_offset += dt * kSlideSpeed;
        if (m_offset >= 0.0f) {
            --m_top;
            m_slide = kStill;
            m_offset = 0.0f;
            RefreshButtons();
        }
    } else if (m_slide == kSlideToHigher) {
        m_offset -= dt * kSlideSpeed;
        if (m_offset <= -kPitch) {
            ++m_top;
            m_slide = kStill;
            m_offset = 0.0f;
            RefreshButtons();
        }
    }

    // A dialog or a disabled selector blocks input, but not the slide above.
    if (DialogOpen() || !m_enabled) return;

    int direction = kStill;
    // Only the two button ids start a slide; any other return leaves the direction still.
    switch (m_controls->Update(dt)) {
        case kButtonPrev: direction = kSlideToLower; break;
        case kButtonNext: direction = kSlideToHigher; break;
    }

    int wheel = m_engine->Input_WheelDelta();
    // The wheel counts only when no button was pressed this frame and the cursor is inside the
    // strip (the icon width by four pitches); a negative wheel value slides towards lower indexes.
    if (direction == kStill && wheel != 0) {
        float cx = 0.0f, cy = 0.0f, left = 0.0f, top = 0.0f;
        m_engine->Input_GetCursor(&cx, &cy);
        StripCorner(&left, &top);
        float width = m_icons ? m_icons->GetWidth() : 0.0f;
        if (qvxRect(left, top, left + width, top + kStripHeight).TestPoint(cx, cy)) {
            direction = wheel < 0 ? kSlideToLower : kSlideToHigher;
        }
    }

    // Select clamps the index, so key 0 on the last puzzle stays there. Key 1 is guarded at 0.
    // Keys 2 to 7 rely on the six cubes being consecutive catalogue indexes. Select also stops any
    // slide, so a button or wheel request from this frame may start a new slide from the new top.
    int key = PlainPressedKey(*m_engine);
    if (key == KEY_0) {
        Select(m_selected + 1);
    } else if (key == KEY_1) {
        if (m_selected != 0) Select(m_selected - 1);
    } else if (key >= KEY_2 && key <= KEY_7) {
        Select(PUZZLE_2X2X2 + (key - KEY_2));  // the cubes 2x2x2 to 7x7x7
    }

    // A request during a slide is dropped, and so is one past either end.
    if (m_slide != kStill) return;
    // The offset starts at -kPitch because, during this slide, ForEachShownIcon draws from m_top -
    // 1; that puts icon m_top where it stood before the slide.
    if (direction == kSlideToLower && m_top > 0) {
        m_slide = kSlideToLower;
        m_offset = -kPitch;
    } else if (direction == kSlideToHigher && m_top < kLastTop) {
        m_slide = kSlideToHigher;
        m_offset = 0.0f;
    }
}

template <typename Visit>
void CPuzzles::ForEachShownIcon(Visit visit) const {
    float x0 = 0.0f, y0 = 0.0f;
    m_icons->GetPosition(&x0, &y0);
    // While sliding towards lower indexes the icon above the top one is
    // coming in; while sliding either way five icons share the strip.
    int first = m_slide == kSlideToLower ? m_top - 1 : m_top;
    // This only guards the index, since a slide to lower starts only when m_top > 0.
    if (first < 0) first = 0;
    // Example: still at top 7 shows icons 7 to 10; sliding to higher from 6 shows 6 to 10; the
    // loop stops at kPuzzleCount.
    const int shown = m_slide == kStill ? 4 : 5;
    for (int k = 0; k < shown && first + k < kPuzzleCount; ++k) visit(first + k, x0, y0 + kPitch * k + m_offset);
}

void CPuzzles::AfterInput() {
    // Cleared every frame, so Render enlarges an icon only while the cursor is on it now.
    m_hovered = -1;
    if (!m_icons || DialogOpen()) return;
    float hotX = 0.0f, hotY = 0.0f, cx = 0.0f, cy = 0.0f;
    m_icons->GetHotSpot(&hotX, &hotY);
    m_engine->Input_GetCursor(&cx, &cy);
    const float iconWidth = m_icons->GetWidth(), iconHeight = m_icons->GetHeight();
    const bool clickable =
        m_enabled && m_engine->Input_PressedKey() == KEY_MOUSE_LEFT && std::fabs(m_offset) < kClickTolerance;
    ForEachShownIcon([&](int index, float x, float y) {
        const float left = x - hotX, top = y - hotY;
        if (!qvxRect(left, top, left + iconWidth, top + iconHeight).TestPoint(cx, cy)) return;
        m_hovered = index;
        m_tooltip->Show(kPuzzleFullNames[index]);
        // Sets the selection directly rather than through Select, so the strip does not move; the
        // clicked icon is already in view.
        if (clickable) m_selected = index;
    });
}

void CPuzzles::Render() {
    if (m_icons) {
        ForEachShownIcon([&](int index, float x, float y) {
            // The selection sprite is drawn first, under the selected icon.
            if (index == m_selected && m_selection) m_selection->RenderAt(x, y);
            m_icons->SetFrame(index);
            m_icons->RenderTransformed(x, y, 0.0f, index == m_hovered ? kHoverScale : 1.0f);
        });
    }

    // The masks are drawn after the strip, so they lie over it.
    if (m_maskUp) m_maskUp->RenderAtPosition();
    if (m_maskDown) m_maskDown->RenderAtPosition();

    // Before the first selection there is no puzzle to show in the header.
    if (m_icons && m_selected >= 0 && m_selected < kPuzzleCount) {
        m_icons->SetFrame(m_selected);
        m_icons->RenderTransformed(kHeaderX, kHeaderY, 0.0f, 1.0f);
    }

    // The buttons are drawn last, above the strip and the masks.
    m_controls->Render();
}
