/*
 * Implements CTextEdit on a UTF-16 string with a caret index and a waiting high surrogate. Every
 * path that adds text goes through Insert, which holds the unit limit, and every caret move or
 * deletion measures a whole character with CharBefore or CharAfter.
 */
#include "app/widgets/text_edit.h"

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
bool IsControl(char16_t unit) { return unit < 32 || unit == 127; }
// What a paste turns into a space rather than dropping: the breaks between
// words and lines of the copied text.
bool IsBreak(char16_t unit) { return unit == u'\n' || unit == u'\r' || unit == u'\t' || unit == 0x0B || unit == 0x0C; }

}  // namespace

bool CTextEdit::Reset(const std::u16string& text) {
    m_text.clear();
    m_firstHalf = 0;
    bool cut = false;
    // The loop stops at the first character that does not fit, so a pair passing the limit is
    // dropped whole and nothing after it is taken; i += units - 1 skips a pair's second half.
    for (size_t i = 0; i < text.size() && !cut; ++i) {
        if (IsControl(text[i])) continue;
        const size_t units = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
        cut = m_text.size() + units > m_maxUnits;
        if (!cut) m_text.append(text, i, units);
        i += units - 1;
    }
    m_caret = m_text.size();
    return cut;
}

bool CTextEdit::Type(char16_t unit) {
    // The waiting half is taken and cleared first, so any unit other than a low surrogate drops
    // it.
    const char16_t firstHalf = m_firstHalf;
    m_firstHalf = 0;
    if (IsControl(unit)) return true;
    if (IsHighSurrogate(unit)) {
        m_firstHalf = unit;
        return true;
    }
    if (IsLowSurrogate(unit)) {
        if (!firstHalf) return true;  // a second half alone means nothing
        const char16_t pair[] = {firstHalf, unit};
        return Insert(pair, 2);
    }
    return Insert(&unit, 1);
}

bool CTextEdit::Paste(const std::u16string& text) {
    m_firstHalf = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (IsBreak(unit)) {
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;  // one line break, one space
            unit = u' ';
        }
        if (IsControl(unit)) continue;
        const bool pair = IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (!pair && (IsHighSurrogate(unit) || IsLowSurrogate(unit))) continue;  // half a pair is no character
        // A pair goes in as one Insert, so it either fits whole or ends the paste.
        if (!(pair ? Insert(text.data() + i, 2) : Insert(&unit, 1))) return false;
        if (pair) ++i;
    }
    return true;
}

bool CTextEdit::Insert(const char16_t* units, size_t count) {
    if (m_text.size() + count > m_maxUnits) return false;
    m_text.insert(m_caret, units, count);
    m_caret += count;
    return true;
}

size_t CTextEdit::CharBefore(size_t at) const {
    if (at == 0) return 0;
    return at >= 2 && IsLowSurrogate(m_text[at - 1]) && IsHighSurrogate(m_text[at - 2]) ? 2 : 1;
}

size_t CTextEdit::CharAfter(size_t at) const {
    if (at >= m_text.size()) return 0;
    return at + 1 < m_text.size() && IsHighSurrogate(m_text[at]) && IsLowSurrogate(m_text[at + 1]) ? 2 : 1;
}

void CTextEdit::Move(size_t caret) {
    m_firstHalf = 0;
    m_caret = caret;
}

void CTextEdit::Left() { Move(m_caret - CharBefore(m_caret)); }
void CTextEdit::Right() { Move(m_caret + CharAfter(m_caret)); }

// Move clears a waiting half and sets the caret to the start of the character before it, which
// erase then removes; at 0 nothing moves or goes.
void CTextEdit::Backspace() {
    const size_t units = CharBefore(m_caret);
    Move(m_caret - units);
    m_text.erase(m_caret, units);
}

// At the end of the text CharAfter gives 0, so nothing is erased.
void CTextEdit::Delete() {
    m_firstHalf = 0;
    m_text.erase(m_caret, CharAfter(m_caret));
}
