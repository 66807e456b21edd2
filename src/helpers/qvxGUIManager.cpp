/*
 * Keeps the controls in a doubly linked list whose order is both the drawing order (first drawn
 * first) and the hit-test order (last wins), and walks that list for every broadcast. Update runs
 * once a frame: it samples the mouse buttons into current and previous states and updates every
 * control. It waits out a transition, then sends one pressed key to focus navigation or to the
 * focused control. The mouse goes through DeliverMouse to the captured control, or else to the
 * topmost enabled control under the cursor. The captured, focused and hovered pointers all point
 * into the list, so RemoveControl and Leave clear them.
 */
#include "helpers/qvxGUIManager.h"

#include "engine/core/qvx.h"
#include "helpers/qvxGUIObject.h"
#include "helpers/qvxSprite.h"

qvxGUIManager::qvxGUIManager() : m_engine(Engine_Acquire()) {}

qvxGUIManager::~qvxGUIManager() {
    qvxGUIObject* control = m_controls;
    while (control) {
        // next is read before the delete, because the control's links go with it.
        qvxGUIObject* next = control->next;
        delete control;
        control = next;
    }
    m_engine->Engine_Release();
}

// ---- The list ----------------------------------------------------------------

qvxGUIObject* qvxGUIManager::Last() const {
    // Walks the whole list, so each AddControl costs time linear in the number of controls.
    qvxGUIObject* control = m_controls;
    while (control && control->next) control = control->next;
    return control;
}

void qvxGUIManager::AddControl(qvxGUIObject* control) {
    if (!control) return;
    control->owner = this;
    // The new control always ends the list, whatever links it came with.
    control->next = nullptr;
    control->prev = Last();
    if (control->prev) {
        control->prev->next = control;
    } else {
        m_controls = control;
    }
}

void qvxGUIManager::RemoveControl(int id) {
    // With duplicate ids only the first match is removed; the later ones stay.
    qvxGUIObject* control = FindControl(id);
    if (!control) return;
    if (control->prev) {
        control->prev->next = control->next;
    } else {
        m_controls = control->next;
    }
    if (control->next) control->next->prev = control->prev;
    // The manager must never call into a deleted control.
    if (m_captured == control) m_captured = nullptr;
    // Focus is dropped without an OnFocus(false) call, since the control is about to be deleted.
    if (m_focused == control) m_focused = nullptr;
    if (m_hovered == control) m_hovered = nullptr;
    delete control;
}

qvxGUIObject* qvxGUIManager::FindControl(int id) const {
    for (qvxGUIObject* control = m_controls; control; control = control->next) {
        if (control->id == id) return control;
    }
    return nullptr;
}

void qvxGUIManager::MoveControl(int id, float x, float y) {
    qvxGUIObject* control = FindControl(id);
    if (!control) return;
    qvxRect& r = control->rect;
    // Width and height are kept: a rectangle (10, 10, 50, 30) moved to (100, 0) becomes (100, 0,
    // 140, 20).
    r.Set(x, y, x + (r.x2 - r.x1), y + (r.y2 - r.y1));
}

void qvxGUIManager::ShowControl(int id, bool visible) {
    if (qvxGUIObject* control = FindControl(id)) control->visible = visible;
}

void qvxGUIManager::EnableControl(int id, bool enabled) {
    if (qvxGUIObject* control = FindControl(id)) control->enabled = enabled;
}

void qvxGUIManager::MoveAll(float dx, float dy) {
    for (qvxGUIObject* control = m_controls; control; control = control->next) {
        qvxRect& r = control->rect;
        r.Set(r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy);
    }
}

void qvxGUIManager::SetColor(uint32_t argb) {
    for (qvxGUIObject* control = m_controls; control; control = control->next) control->SetColor(argb);
}

void qvxGUIManager::Reset() {
    for (qvxGUIObject* control = m_controls; control; control = control->next) control->ResetState();
}

void qvxGUIManager::Restart() {
    // The hovered control hears that it lost the hover before the pointer is dropped; the focus is
    // kept.
    if (m_hovered) m_hovered->OnHover(false);
    m_hovered = m_captured = nullptr;
    Reset();
    // All three flags take the current state, so Update sees no press now and, through
    // m_leftHeldAtRestart, no release later either.
    m_leftDown = m_leftDownBefore = m_leftHeldAtRestart = m_engine->Input_IsDown(KEY_MOUSE_LEFT);
    m_rightDown = m_rightDownBefore = m_rightHeldAtRestart = m_engine->Input_IsDown(KEY_MOUSE_RIGHT);
}

// ---- Focus -------------------------------------------------------------------

void qvxGUIManager::MoveFocusTo(qvxGUIObject* control) {
    // Focus-lost is sent before focus-gained; either side may be null.
    if (m_focused) m_focused->OnFocus(false);
    if (control) control->OnFocus(true);
    m_focused = control;
}

void qvxGUIManager::SetFocus(int id) {
    qvxGUIObject* control = FindControl(id);
    // Asking for the focused id again sends no events; with nothing focused, an unknown id (null)
    // also matches here and returns.
    if (control == m_focused) return;
    if (!control) {
        MoveFocusTo(nullptr);
        return;
    }
    // A static, hidden or disabled control leaves the focus where it was.
    if (!control->isStatic && control->visible && control->enabled) MoveFocusTo(control);
}

int qvxGUIManager::GetFocus() const { return m_focused ? m_focused->id : 0; }

qvxGUIObject* qvxGUIManager::FindFocusCandidate(bool backwards) const {
    // Without focus, the walk starts from the first control and steps away from it, so a forward
    // walk reaches it last, after the wrap.
    qvxGUIObject* control = m_focused ? m_focused : m_controls;
    if (!control) return nullptr;
    // Without focus the walk always wraps; with no focusable control it would
    // then circle for ever, so it visits each control at most once.
    bool wrap = (m_navMode & NAV_CYCLED) || !m_focused;
    int count = 0;
    for (qvxGUIObject* c = m_controls; c; c = c->next) ++count;
    // Example: with A, B, C all focusable and B focused, forward finds C; from C without
    // NAV_CYCLED the next is null and the result is null; with NAV_CYCLED it wraps to A.
    for (int step = 0; step < count; ++step) {
        control = backwards ? control->prev : control->next;
        if (!control) {
            if (!wrap) return nullptr;
            control = backwards ? Last() : m_controls;
        }
        // Reaching the focused control again means a full lap found no candidate.
        if (control == m_focused) return nullptr;
        if (!control->isStatic && control->visible && control->enabled) return control;
    }
    return nullptr;
}

// ---- Transitions ---------------------------------------------------------------

void qvxGUIManager::Enter() {
    for (qvxGUIObject* control = m_controls; control; control = control->next) control->Enter();
    // kEntering makes Update wait until every control reports IsFinished.
    m_transition = kEntering;
}

void qvxGUIManager::Leave() {
    for (qvxGUIObject* control = m_controls; control; control = control->next) control->Leave();
    // Focus, hover and capture are dropped without OnFocus or OnHover calls.
    m_focused = m_hovered = m_captured = nullptr;
    m_transition = kLeaving;
}

// ---- The frame -----------------------------------------------------------------

bool qvxGUIManager::DeliverMouse(qvxGUIObject* control) {
    // Edges compare this frame's sample with the previous frame's: pressed means down now and up
    // before.
    bool leftPressed = m_leftDown && !m_leftDownBefore;
    bool leftReleased = !m_leftDown && m_leftDownBefore;
    bool rightPressed = m_rightDown && !m_rightDownBefore;
    bool rightReleased = !m_rightDown && m_rightDownBefore;

    // Once a handler answers true, the later handlers are not called.
    bool answer = false;
    // A press captures the control and asks for focus; a static, hidden or disabled control still
    // gets the press but not the focus.
    if (leftPressed) {
        m_captured = control;
        SetFocus(control->id);
        answer = control->OnLeftButton(true);
    }
    if (rightPressed) {
        m_captured = control;
        SetFocus(control->id);
        answer = answer || control->OnRightButton(true);
    }
    if (leftReleased) answer = answer || control->OnLeftButton(false);
    if (rightReleased) answer = answer || control->OnRightButton(false);
    if (m_wheel != 0) answer = answer || control->OnWheel(m_wheel);
    // Called on every delivery, whether or not the cursor moved.
    answer = answer || control->OnCursorMove(m_mouseX - control->rect.x1, m_mouseY - control->rect.y1);
    return answer;
}

int qvxGUIManager::Update(float dt) {
    m_engine->Input_GetCursor(&m_mouseX, &m_mouseY);
    // The previous state is saved before the new sample overwrites it.
    m_leftDownBefore = m_leftDown;
    m_leftDown = m_engine->Input_IsDown(KEY_MOUSE_LEFT);
    m_rightDownBefore = m_rightDown;
    m_rightDown = m_engine->Input_IsDown(KEY_MOUSE_RIGHT);
    // A button held since Restart: until it is up, it is neither pressed nor
    // released here.
    if (m_leftHeldAtRestart) {
        m_leftHeldAtRestart = m_leftDown;
        // Example: held at Restart and released in frame 2. Frame 1 reads down, keeps the flag and
        // zeroes both states. Frame 2 reads up, clears the flag and zeroes both. Frame 3 starts
        // with before = false and down = false, so no edge ever appears.
        m_leftDown = m_leftDownBefore = false;
    }
    if (m_rightHeldAtRestart) {
        m_rightHeldAtRestart = m_rightDown;
        m_rightDown = m_rightDownBefore = false;
    }
    m_wheel = m_engine->Input_WheelDelta();

    // Every control is updated, hidden or disabled ones too, even during a transition.
    for (qvxGUIObject* control = m_controls; control; control = control->next) control->Update(dt);

    if (m_transition != kNone) {
        for (qvxGUIObject* control = m_controls; control; control = control->next) {
            // Until every control has finished, input is ignored and Update returns 0.
            if (!control->IsFinished()) return 0;
        }
        // m_transition stays kLeaving, so each later Update returns -1 again until Enter.
        if (m_transition == kLeaving) return -1;
        m_transition = kNone;
    }

    // Keyboard: arrows move the focus as the mode allows; every other key goes
    // to the focused control. The mouse buttons are keys of the input layer
    // too, but they belong to the mouse handling below.
    int key = m_engine->Input_PressedKey();
    // Arrows move focus only when their mode bit is set; otherwise they fall through to the
    // focused control as ordinary keys.
    bool back = ((m_navMode & NAV_LEFTRIGHT) && key == KEY_LEFT) || ((m_navMode & NAV_UPDOWN) && key == KEY_UP);
    bool forth = ((m_navMode & NAV_LEFTRIGHT) && key == KEY_RIGHT) || ((m_navMode & NAV_UPDOWN) && key == KEY_DOWN);
    if (back || forth) {
        if (!m_controls) return 0;
        if (qvxGUIObject* found = FindFocusCandidate(back)) MoveFocusTo(found);
    } else if (m_focused && key != 0 && !IsMouseButton(key)) {
        // A key activation returns at once, so the mouse is not handled this frame.
        if (m_focused->OnKey(key, m_engine->Input_TypedChar())) return m_focused->id;
    }

    // Mouse: a captured control keeps every event until both buttons are up.
    if (m_captured) {
        qvxGUIObject* captured = m_captured;
        // Capture ends here, but the event is still delivered below, so the release reaches the
        // control that had the press.
        if (!m_leftDown && !m_rightDown) m_captured = nullptr;
        // A control disabled while it was held (a button the list scrolled
        // away) still hears the release, so that it lets go, but activates
        // nothing: disabled controls never answer the mouse.
        const bool activated = DeliverMouse(captured);
        return activated && captured->enabled ? captured->id : 0;
    }

    // Searching from the end of the list makes the topmost (last added) enabled control under the
    // cursor win.
    qvxGUIObject* under = Last();
    while (under && !(under->enabled && under->rect.TestPoint(m_mouseX, m_mouseY))) under = under->prev;
    if (under) {
        // Hover events are sent only when the hovered control changes.
        if (under != m_hovered) {
            if (m_hovered) m_hovered->OnHover(false);
            under->OnHover(true);
            m_hovered = under;
        }
        return DeliverMouse(under) ? under->id : 0;
    }
    // Nothing is under the cursor, so the previous hover ends.
    if (m_hovered) {
        m_hovered->OnHover(false);
        m_hovered = nullptr;
    }
    return 0;
}

void qvxGUIManager::Render() {
    for (qvxGUIObject* control = m_controls; control; control = control->next) {
        if (control->visible) control->Render();
    }
    // The cursor is drawn after all controls, so it is on top, and only while the input layer
    // reports it inside.
    if (m_cursor && m_engine->Input_CursorInside()) m_cursor->RenderAt(m_mouseX, m_mouseY);
}
