// CTextEdit: the editing rules of a one-line text field, apart from keys and
// drawing: a caret that moves by whole characters, typing and pasting at the
// caret, Backspace and Delete around it, and a limit.
//
// The text is UTF-16, as SDL types it. A character beyond U+FFFF is a
// surrogate pair, and a pair is one character here: the caret never stands
// between its halves and a deletion takes both. SDL types a pair as two
// units one after the other; the first waits for the second, so that the
// text never holds half a pair. Control characters are never part of the
// text (a comment is one line of the profile file): typed, they are
// ignored; pasted, line breaks and tabs become spaces and the rest go.
#pragma once

#include <cstddef>
#include <string>

class CTextEdit {
public:
    explicit CTextEdit(size_t maxUnits) : m_maxUnits(maxUnits) {}

    // Starts over with `text`, without its control characters and cut to
    // the limit (never inside a pair); the caret at its end. True when the
    // text was cut.
    bool Reset(const std::u16string& text);

    // One typed UTF-16 unit at the caret. False when it found no room (the
    // text is at the limit); a control character is ignored (true).
    bool Type(char16_t unit);
    // A text at the caret, its line breaks and tabs as spaces. False when it
    // did not fit whole: as much as fits is taken.
    bool Paste(const std::u16string& text);

    void Left();
    void Right();
    void Home() { Move(0); }
    void End() { Move(m_text.size()); }
    void Backspace();  // the character before the caret
    void Delete();     // the character after it

    const std::u16string& Text() const { return m_text; }
    size_t Caret() const { return m_caret; }  // in UTF-16 units from the start

private:
    void Move(size_t caret);
    // Inserts `units` (one character) at the caret when it fits.
    bool Insert(const char16_t* units, size_t count);
    size_t CharBefore(size_t at) const;  // units of the character that ends at `at`
    size_t CharAfter(size_t at) const;   // units of the character that starts there

    size_t m_maxUnits;
    std::u16string m_text;
    size_t m_caret = 0;
    char16_t m_firstHalf = 0;  // a typed pair's first unit, waiting for its second
};
