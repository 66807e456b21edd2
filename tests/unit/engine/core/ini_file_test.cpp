/*
 * Tests CIniFile by parsing text and checking the exact text Serialize writes back, so each case
 * shows one line rule at a time. Further tests cover SplitLine's pieces, GetText and SetText
 * matching names byte for byte, and text pointers from GetText staying put while other entries are
 * written. A last test checks Load and Save on a path that does not exist.
 */
#include "engine/core/ini_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case: a file's text, and what it must read back as after a save.
struct RoundTrip {
    const char* name;
    std::string input;
    // Every expected text ends each section with an empty line, since Serialize writes a blank
    // line after every section's entries.
    std::string saved;
};

TEST(IniFile, ParsesAndWritesBackByTheLineRules) {
    // Lines without '=' such as "1" are kept as they stand. Sections come out sorted by byte
    // value, so "Z" (0x5A) comes before "a" (0x61). A repeated header goes back into its earlier
    // section rather than making a second one.
    const RoundTrip cases[] = {
        {"header and entry", "[general]\nwindowed = false\n", "[general]\nwindowed = false\n\n"},
        {"trimmed around =", "[s]\n  key \t=\t value  \n", "[s]\nkey = value\n\n"},
        {"comment kept in place", "[s]\na = 1\n; note\nb = 2\n", "[s]\na = 1\n; note\nb = 2\n\n"},
        {"lines before a header dropped", "x = 1\n[s]\ny = 2\n", "[s]\ny = 2\n\n"},
        {"empty lines dropped", "[s]\n\n\na = 1\n\n", "[s]\na = 1\n\n"},
        {"empty key dropped", "[s]\n = 5\na = 1\n", "[s]\na = 1\n\n"},
        {"blank line kept as a comment", "[s]\n   \n", "[s]\n   \n\n"},
        {"header with a trailing space is an entry", "[s]\n[t] \n", "[s]\n[t] \n\n"},
        {"too short for a header", "[s]\n[]\n", "[s]\n[]\n\n"},
        {"duplicate header keeps the current section",
         "[a]\nx = 1\n[b]\ny = 2\n[a]\nz = 3\n", "[a]\nx = 1\n\n[b]\ny = 2\nz = 3\n\n"},
        {"byte-wise section order", "[b]\n1\n[a]\n2\n[Z]\n3\n", "[Z]\n3\n\n[a]\n2\n\n[b]\n1\n\n"},
        {"a==b keeps =b as value", "[s]\na==b\n", "[s]\na = =b\n\n"},
        {"three parts keep the untrimmed first part", "[s]\nurl = x?a=b\n", "[s]\nurl \n\n"},
        {"CR LF lines", "[s]\r\na = 1\r\n", "[s]\na = 1\n\n"},
        {"duplicate key replaces in place", "[s]\na = 1\nb = 2\na = 3\n", "[s]\na = 3\nb = 2\n\n"},
    };
    for (const RoundTrip& c : cases) {
        // A fresh object for each case, so nothing parsed in one case shows up in the next.
        CIniFile ini;
        ini.Parse(c.input);
        EXPECT_EQ(ini.Serialize(), c.saved) << c.name;
    }
}

TEST(IniFile, SplitLine) {
    // Pieces are not trimmed. A second '=' right after the first stays in the value, while "a=b=c"
    // gives three parts; the round-trip cases show a line like that keeps only its untrimmed first
    // part.
    EXPECT_EQ(CIniFile::SplitLine("a = b"), (std::vector<std::string>{"a ", " b"}));
    EXPECT_EQ(CIniFile::SplitLine("a==b"), (std::vector<std::string>{"a", "=b"}));
    EXPECT_EQ(CIniFile::SplitLine("a=b=c"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CIniFile::SplitLine("plain"), (std::vector<std::string>{"plain"}));
    EXPECT_EQ(CIniFile::SplitLine("a="), (std::vector<std::string>{"a", ""}));
}

TEST(IniFile, GetAndSetAreExactAndCaseSensitive) {
    CIniFile ini;
    ini.Parse("[general]\nwindowed = false\n");
    EXPECT_STREQ(ini.GetText("general", "windowed", "x"), "false");
    // No case folding or trimming: any difference in section or key gives back the default.
    EXPECT_STREQ(ini.GetText("General", "windowed", "x"), "x");
    EXPECT_STREQ(ini.GetText("general", "Windowed", "x"), "x");
    EXPECT_STREQ(ini.GetText("general", "windowed ", "x"), "x");
    ini.SetText("new", "k", "v");
    // An empty key is ignored, so only "k" appears under [new].
    ini.SetText("new", "", "ignored");
    EXPECT_EQ(ini.Serialize(), "[general]\nwindowed = false\n\n[new]\nk = v\n\n");
    // SetFloat writes six decimals, so 0.5 reads back as the text "0.500000".
    ini.SetFloat("new", "r", 0.5f);
    EXPECT_STREQ(ini.GetText("new", "r", ""), "0.500000");
    EXPECT_FLOAT_EQ(ini.GetFloat("new", "r", 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("new", "missing", 2.0f), 2.0f);
}

// A text handed out stays the same text at the same place while other keys
// and sections are written; only a change of its own entry may move it.
TEST(IniFile, ReadTextStaysValidWhileOtherEntriesAreWritten) {
    CIniFile ini;
    ini.Parse("[general]\nwindowed = true\n");
    const char* windowed = ini.GetText("general", "windowed", "x");
    ini.SetText("general", "pack_password", "short");
    const char* password = ini.GetText("general", "pack_password", "x");
    for (int i = 0; i < 100; ++i) {
        ini.SetText("general", "key" + std::to_string(i), "v");
        ini.SetText("section" + std::to_string(i), "k", "v");
    }
    // A second Parse adds to what is already held, since "windowed" is still found after it.
    ini.Parse("[general]\nlast_puzzle_type = 3\n");
    EXPECT_EQ(ini.GetText("general", "windowed", "x"), windowed);
    EXPECT_STREQ(windowed, "true");
    EXPECT_EQ(ini.GetText("general", "pack_password", "x"), password);
    EXPECT_STREQ(password, "short");
}

TEST(IniFile, MissingFileLoadsEmptyAndUnwritableSaveFails) {
    CIniFile ini;
    ini.Parse("[s]\na = 1\n");
    // Load of a missing file leaves the object empty and drops what Parse put in.
    ini.Load("/nonexistent/folder/spinlap.ini");
    EXPECT_EQ(ini.Serialize(), "");
    EXPECT_FALSE(ini.Save("/nonexistent/folder/spinlap.ini"));
}

}  // namespace
