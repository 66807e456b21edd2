// UTF-8 to UTF-16 and back, as the comments dialog edits a stored comment.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf8, Utf8ToUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x84\x96", u"\u2116"},                                   // numero sign
        {"\xF0\x9F\x98\x80", u"\U0001F600"},                           // surrogate pair
        {"a\xFF" "b", u"a\uFFFDb"},                                    // invalid byte
        {"\xC3", u"\uFFFD"},                                           // truncated at the end
        {"\xE2\x84" "x", u"\uFFFD\uFFFDx"},                            // truncated: one per byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                                 // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},                       // encoded surrogate
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},            // embedded NUL kept
        {"\x80" "a", u"\uFFFDa"},                                      // lone continuation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    }
}

TEST(Utf8, Utf16ToUtf8RoundTripsAndReplacesLoneSurrogates) {
    std::u16string text = u"Zeit \u00FC \u2116 \U0001F600 end";
    EXPECT_EQ(utf8::Utf8ToUtf16(utf8::Utf16ToUtf8(text)), text);
    EXPECT_EQ(utf8::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8::Utf16ToUtf8(u"\xDC00" u"a"), "\xEF\xBF\xBD" "a");
}
