// qvxGUIObject: the abstract base of every on-screen control. A control lives
// in a qvxGUIManager, which owns it once added, hit-tests its rectangle, and
// calls the event operations below. An event operation that answers true
// means "activated": the manager's Update then returns the control's id.
#pragma once

#include <cstdint>

#include "helpers/qvxRect.h"

class QVX;
class qvxGUIManager;

class qvxGUIObject {
public:
    // Takes one engine reference for the control's life.
    qvxGUIObject();
    virtual ~qvxGUIObject();
    qvxGUIObject(const qvxGUIObject&) = delete;
    qvxGUIObject& operator=(const qvxGUIObject&) = delete;

    // ---- Virtual operations (the slot order is part of the interface)
    virtual void Render() = 0;
    virtual void Update(float dt) { (void)dt; }     // frame time, seconds
    virtual void Enter() {}                          // an enter transition starts
    virtual void Leave() {}                          // a leave transition starts
    virtual void ResetState() {}
    virtual bool IsFinished() { return true; }       // transition done
    virtual void OnFocus(bool gained) { (void)gained; }
    virtual void OnHover(bool entered) { (void)entered; }
    // x, y relative to the rectangle's top-left corner.
    virtual bool OnCursorMove(float x, float y) { (void)x; (void)y; return false; }
    virtual bool OnLeftButton(bool down) { (void)down; return false; }  // true on press, false on release
    virtual bool OnRightButton(bool down) { (void)down; return false; }
    virtual bool OnWheel(int delta) { (void)delta; return false; }      // wheel up is negative
    virtual bool OnKey(int key, int chr) { (void)key; (void)chr; return false; }
    virtual void SetColor(uint32_t argb) { color = argb; }

    // ---- State the manager and the subclasses share
    int id = 0;               // reported on activation; callers never use 0
    bool isStatic = false;    // never takes keyboard focus
    bool visible = true;      // drawn, and eligible for focus
    bool enabled = true;      // receives mouse input and focus
    qvxRect rect;             // screen rectangle of the hit test
    uint32_t color = 0xFFFFFFFFu;
    qvxGUIManager* owner = nullptr;  // set by AddControl; not owned
    qvxGUIObject* next = nullptr;    // neighbours in the owner's list; not owned
    qvxGUIObject* prev = nullptr;

protected:
    // Every control holds a reference; the pointer itself is shared by all.
    static QVX* s_engine;
};
