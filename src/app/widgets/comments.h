// CComments: the modal dialog in which the user types or edits the comment of
// one solve (notch) of the attached session, at most 300 characters, with a
// caret: Left, Right, Home and End move it, typing inserts there, Backspace
// and Delete remove around it, Ctrl+V pastes (the editing rules are
// CTextEdit's). A key refused at the limit, or a paste cut there, makes the
// dialog say so under the text. OK or Return stores the text in the notch,
// Cancel or Escape leaves the old comment. Every keystroke since the last
// frame is taken in order, so a burst of typing arrives whole. While it is
// visible the other panels ignore input. One shared instance.
//
// Resources, from "res/comments/resources": "sprBlack" (screen dimmer),
// "sprDialog" (frame), both at their stored positions; "textBox" (layout
// rectangle of the text); "fntTitle"; "btnOk" and "btnCancel" (buttons with
// ids 1 and 2, at their stored positions).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/widgets/text_edit.h"
#include "base/shared_object.h"

class QVX;
class CDialogFrame;
class qvxFontX;

class CComments : public SharedObject<CComments> {
public:
    // Longest comment, in UTF-16 code units (as typed).
    static constexpr size_t kMaxLength = 300;
    // Seconds the caret stays on, then off.
    static constexpr float kBlinkSeconds = 0.5f;
    // The colour of the line that says the text is full.
    static constexpr uint32_t kLimitNoteColor = 0xFFF2B35Au;

    virtual ~CComments();
    CComments(const CComments&) = delete;
    CComments& operator=(const CComments&) = delete;

    // Opens the dialog on notch `index` of the attached session, with its
    // comment (cut to kMaxLength). An index with no notch opens an empty text
    // and stores nothing. Showing an open dialog starts over.
    void Show(int index);
    bool IsVisible() const { return m_visible; }

    // One frame; true in the frame in which the dialog closes.
    bool Update();
    // True when the last close stored a comment in the notch: the owner of
    // the profile saves it then.
    bool StoredOnClose() const { return m_stored; }
    void Render();  // only while visible

    // ---- State, for drawing and tests
    const std::u16string& GetEditText() const { return m_edit.Text(); }
    size_t GetCaret() const { return m_edit.Caret(); }
    int GetIndex() const { return m_index; }
    bool IsCaretOn() const { return m_caretOn; }
    bool SaysFull() const { return m_full; }  // the line under the text is shown

private:
    friend class SharedObject<CComments>;
    CComments();
    // What one keystroke asks of the dialog.
    enum class Stroke { kNone, kEdited, kOk, kCancel, kShortcut };
    Stroke TakeStroke();
    void Paste();
    void RenderCaret(qvxFontX& font);
    void Close(bool store);

    QVX* m_engine;
    bool m_visible = false;
    std::unique_ptr<CDialogFrame> m_frame;
    CTextEdit m_edit{kMaxLength};
    std::u16string m_part;  // a part of the text, measured for the caret; reused every frame
    int m_index = 0;
    float m_blinkTime = 0.0f;
    bool m_caretOn = true;
    bool m_stored = false;
    bool m_full = false;  // a key found no room, or a paste was cut, since the text last changed
};
