// qvxGUIManager: owns a list of controls, reads the mouse and keyboard once a
// frame, decides which control is hovered, pressed (captured) and focused,
// forwards the events, moves keyboard focus with the arrow keys, runs
// enter/leave transitions, and draws the controls and a cursor sprite.
//
// Update returns the id of the control that activated in the frame, 0 for
// none, or -1 once a leave transition has finished.
#pragma once

#include <cstdint>

class QVX;
class qvxGUIObject;
class qvxSprite;

// Navigation mode bits.
constexpr int NAV_LEFTRIGHT = 1;  // left / right arrows move the focus
constexpr int NAV_UPDOWN = 2;     // up / down arrows move the focus
constexpr int NAV_CYCLED = 4;     // focus wraps around the ends of the list

class qvxGUIManager {
public:
    qvxGUIManager();           // takes one engine reference
    virtual ~qvxGUIManager();  // deletes every control
    qvxGUIManager(const qvxGUIManager&) = delete;
    qvxGUIManager& operator=(const qvxGUIManager&) = delete;

    // Takes ownership and appends at the end: later controls are on top.
    // Null is ignored.
    void AddControl(qvxGUIObject* control);
    // Unlinks and deletes the control with that id (the first one found).
    void RemoveControl(int id);
    // The control (still owned by the manager) or null.
    qvxGUIObject* FindControl(int id) const;

    // Moves the control's rectangle so that its top-left is (x, y).
    void MoveControl(int id, float x, float y);
    void ShowControl(int id, bool visible);
    void EnableControl(int id, bool enabled);
    // Shifts every control's rectangle.
    void MoveAll(float dx, float dy);

    void SetNavigationMode(int mode) { m_navMode = mode; }
    int GetNavigationMode() const { return m_navMode; }
    // Not owned; null draws no cursor.
    void SetCursor(qvxSprite* cursor) { m_cursor = cursor; }
    // SetColor on every control.
    void SetColor(uint32_t argb);
    // ResetState on every control.
    void Reset();
    // Starts afresh, as a dialog does each time it is shown: the buttons held
    // now count as held before (their release activates nothing), and no
    // control stays captured, hovered or pressed from an earlier showing.
    void Restart();

    // Gives the keyboard focus to a visible, enabled, non-static control; an
    // id no control has takes the focus away; anything else changes nothing.
    void SetFocus(int id);
    int GetFocus() const;  // 0 when nothing is focused

    // Enter / Leave on every control and start that transition.
    void Enter();
    void Leave();

    int Update(float dt);
    // Visible controls in list order, then the cursor sprite.
    void Render();

private:
    enum Transition { kNone = 0, kLeaving = 1, kEntering = 2 };

    qvxGUIObject* Last() const;
    // The next focus candidate from the focused control, or null when the
    // focus stays. backwards: towards the front of the list.
    qvxGUIObject* FindFocusCandidate(bool backwards) const;
    void MoveFocusTo(qvxGUIObject* control);
    // Delivers this frame's button, wheel and cursor events; true when the
    // control reported an activation.
    bool DeliverMouse(qvxGUIObject* control);

    QVX* m_engine;
    qvxGUIObject* m_controls = nullptr;  // first of the owned list
    qvxGUIObject* m_captured = nullptr;
    qvxGUIObject* m_focused = nullptr;
    qvxGUIObject* m_hovered = nullptr;
    int m_navMode = 0;  // no arrow navigation until asked for
    int m_transition = kNone;
    qvxSprite* m_cursor = nullptr;
    float m_mouseX = 0.0f, m_mouseY = 0.0f;
    int m_wheel = 0;
    bool m_leftDown = false, m_leftDownBefore = false;
    bool m_rightDown = false, m_rightDownBefore = false;
    // Held when Restart was called: their release belongs to no click.
    bool m_leftHeldAtRestart = false, m_rightHeldAtRestart = false;
};
