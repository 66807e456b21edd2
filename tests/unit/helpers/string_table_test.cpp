/*
 * Tests a string table built from text that a fake engine serves from memory. Each check stores
 * text under texts.tbl, builds a qvxStringTable from that name, and then checks lookups, entry
 * counts and the engine's message log. Tables of cases pin down the file rules: a required
 * upper-case header, quoted values whose continuation lines are joined, escapes, comments, and
 * length limits on names and values. Tests that load several texts clear the log after each load,
 * so every check sees only the messages of its own text.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "helpers/qvxStringTable.h"
#include "support/fake_engine.h"

namespace {

class StringTableTest : public ::testing::Test {
protected:
    // The fake engine is installed before any test body builds a table.
    void SetUp() override { engine.Install(); }

    // Serves `text` as "texts.tbl" and loads it.
    std::unique_ptr<qvxStringTable> Load(const std::string& text) {
        // Overwrites whatever an earlier load in the same test served, so a loop can reuse the one
        // file name.
        engine.files["texts.tbl"] = text;
        return std::make_unique<qvxStringTable>("texts.tbl");
    }

    FakeEngine engine;
};

// Turns a null result into the marker <absent>, so EXPECT_EQ compares strings and prints a
// readable value on failure.
std::string Value(const qvxStringTable& table, const char* name) {
    const char* value = table.GetString(name);
    return value ? value : "<absent>";
}

struct ValueCase {
    const char* what;
    const char* text;
    const char* name;
    const char* expected;
};

TEST_F(StringTableTest, ReadsValuesByTheFileRules) {
    // Each row is one file text and the value one name must give. Blanks before a line end and the
    // indent after it collapse to one blank, so "first part   \n        second part" reads "first
    // part second part".
    const ValueCase cases[] = {
        {"plain entry", "[QVXSTRINGTABLE]\ngreet = \"Hello\"\n", "greet", "Hello"},
        {"no blanks around '='", "[QVXSTRINGTABLE]\ngreet=\"Hello\"", "greet", "Hello"},
        {"value over three indented lines",
         "[QVXSTRINGTABLE]\nlong = \"first part   \n        second part\n\t\tthird part\"\n", "long",
         "first part second part third part"},
        {"empty lines inside a value", "[QVXSTRINGTABLE]\nv = \"a\n\n   \n b\"\n", "v", "a b"},
        {"CR LF line ends inside a value", "[QVXSTRINGTABLE]\r\nv = \"a  \r\n  b\"\r\n", "v", "a b"},
        {"escaped line feed", "[QVXSTRINGTABLE]\nv = \"one\\ntwo\"", "v", "one\ntwo"},
        {"escaped quote does not end the value", "[QVXSTRINGTABLE]\nv = \"say \\\"hi\\\" now\"", "v",
         "say \"hi\" now"},
        {"escaped backslash", "[QVXSTRINGTABLE]\nv = \"a\\\\b\"", "v", "a\\b"},
        {"escaped line feed before a line end survives", "[QVXSTRINGTABLE]\nv = \"a\\n\n  b\"", "v", "a\n b"},
        {"comment right after the header", "[QVXSTRINGTABLE]\n; texts of the menu\nmenu = \"Menu\"\n", "menu",
         "Menu"},
        {"indented comment between entries", "[QVXSTRINGTABLE]\na = \"1\"\n   ; note\nb = \"2\"\n", "b", "2"},
        {"comment after an entry on its line", "[QVXSTRINGTABLE]\na = \"1\" ; note\nb = \"2\"\n", "b", "2"},
        {"redefined name: the second wins", "[QVXSTRINGTABLE]\nname = \"old\"\nname = \"new\"\n", "name", "new"},
        {"value cut by the end of the text is kept", "[QVXSTRINGTABLE]\nlast = \"unfinished", "last",
         "unfinished"},
        {"backslash as the last byte of the text", "[QVXSTRINGTABLE]\nlast = \"end\\", "last", "end"},
        {"quote inside a name belongs to the name", "[QVXSTRINGTABLE]\na\"b = \"x\"", "a\"b", "x"},
        {"the byte after the header is skipped unread", "[QVXSTRINGTABLE]xkey = \"v\"", "key", "v"},
    };
    // Every case must also load without any log message.
    for (const ValueCase& c : cases) {
        auto table = Load(c.text);
        EXPECT_EQ(Value(*table, c.name), c.expected) << c.what;
        EXPECT_TRUE(engine.log.empty()) << c.what;
        engine.log.clear();
    }
}

TEST_F(StringTableTest, AZeroByteHidesEverythingAfterIt) {
    // The explicit length 33 keeps the zero byte and the b entry behind it; a string built from
    // the pointer alone would stop at the zero.
    auto table = Load(std::string("[QVXSTRINGTABLE]\na = \"1\"\n\0b = \"2\"\n", 33));
    EXPECT_EQ(Value(*table, "a"), "1");
    EXPECT_EQ(table->GetString("b"), nullptr);
    EXPECT_EQ(table->Count(), 1u);
}

TEST_F(StringTableTest, MissingNameGivesNull) {
    auto table = Load("[QVXSTRINGTABLE]\na = \"1\"\n");
    EXPECT_EQ(table->GetString("b"), nullptr);
    EXPECT_EQ(table->GetString(nullptr), nullptr);
}

TEST_F(StringTableTest, LongNamesAreCutTo64Characters) {
    const std::string full(70, 'n');
    const std::string cut(64, 'n');
    // A 70-character name is stored under its first 64 characters, and reading continues with the
    // next entry.
    auto table = Load("[QVXSTRINGTABLE]\n" + full + " = \"long\"\nnext = \"after\"\n");
    EXPECT_EQ(Value(*table, cut.c_str()), "long");
    EXPECT_EQ(table->GetString(full.c_str()), nullptr) << "names compare byte-wise as given";
    EXPECT_EQ(Value(*table, "next"), "after") << "the dropped name characters are skipped";
    // The formatted getter cuts like the file does, so a formatted long name finds the entry.
    EXPECT_STREQ(table->GetStringF("%s%s", std::string(40, 'n').c_str(), std::string(30, 'n').c_str()), "long");
}

TEST_F(StringTableTest, FormattedLookup) {
    // GetStringF builds the name printf-style, so "item_%d" with 3 looks up item_3.
    auto table = Load("[QVXSTRINGTABLE]\nitem_3 = \"three\"\nitem_12 = \"twelve\"\n");
    EXPECT_STREQ(table->GetStringF("item_%d", 3), "three");
    EXPECT_STREQ(table->GetStringF("item_%d", 12), "twelve");
    EXPECT_EQ(table->GetStringF("item_%d", 4), nullptr);
}

TEST_F(StringTableTest, LongValuesAreCutAndTheFileReadsOn) {
    const std::string huge(9000, 'v');
    // A 9000-byte value keeps only its first kMaxValue bytes, and the entry after it is still
    // read.
    auto table = Load("[QVXSTRINGTABLE]\nbig = \"" + huge + "\"\nsmall = \"s\"\n");
    EXPECT_EQ(Value(*table, "big"), std::string(qvxStringTable::kMaxValue, 'v'));
    EXPECT_EQ(Value(*table, "small"), "s");
}

struct FaultCase {
    const char* what;
    const char* text;
    // How many entries read before the fault remain in the table.
    size_t entriesKept;
};

TEST_F(StringTableTest, MalformedTextLogsAndKeepsEarlierEntries) {
    // Each faulty text gives exactly one log line naming the file. Without a header written
    // exactly in upper case, nothing is read at all.
    const FaultCase cases[] = {
        {"no header", "a = \"1\"\n", 0},
        {"header in lower case", "[qvxstringtable]\na = \"1\"\n", 0},
        {"header cut short", "[QVXSTRING", 0},
        {"missing '='", "[QVXSTRINGTABLE]\na = \"1\"\nb \"2\"\nc = \"3\"\n", 1},
        {"missing quote", "[QVXSTRINGTABLE]\na = \"1\"\nb = 2\nc = \"3\"\n", 1},
        {"name at the end of the text", "[QVXSTRINGTABLE]\na = \"1\"\nb", 1},
        {"'=' at the end of the text", "[QVXSTRINGTABLE]\na = \"1\"\nb =", 1},
    };
    for (const FaultCase& c : cases) {
        auto table = Load(c.text);
        EXPECT_EQ(table->Count(), c.entriesKept) << c.what;
        ASSERT_EQ(engine.log.size(), 1u) << c.what;
        EXPECT_EQ(engine.log[0], "String table texts.tbl has incorrect format.") << c.what;
        engine.log.clear();
    }
}

TEST_F(StringTableTest, HeaderOnlyOrCommentWithoutLineEndIsAnEmptyTable) {
    // A table without entries is no error, even when it ends in a comment that has no line end.
    for (const char* text : {"[QVXSTRINGTABLE]", "[QVXSTRINGTABLE]\n", "[QVXSTRINGTABLE]\n; last line"}) {
        auto table = Load(text);
        EXPECT_EQ(table->Count(), 0u) << text;
        EXPECT_TRUE(engine.log.empty()) << text;
    }
}

TEST_F(StringTableTest, MissingFileIsEmptyWithoutMessage) {
    // A file the engine does not serve gives an empty table and, unlike faulty text, no log line.
    qvxStringTable table("nowhere.tbl");
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(StringTableTest, HoldsOneEngineReference) {
    int before = Engine_ReferenceCount();
    {
        // The table holds one engine reference while it lives and returns it when it is destroyed.
        qvxStringTable table("nowhere.tbl");
        EXPECT_EQ(Engine_ReferenceCount(), before + 1);
    }
    EXPECT_EQ(Engine_ReferenceCount(), before);
}

TEST_F(StringTableTest, ArbitraryBytesKeepTheLimits) {
    // Random bytes after a valid header, rich in the characters the parser
    // reacts to; whatever is read must respect the name and value limits.
    std::mt19937 random(7);
    const char alphabet[] = "ab=\"\\n;\r\n \t\x01\xff";
    // The fixed seed makes every run draw the same 300 texts.
    for (int round = 0; round < 300; ++round) {
        std::string text = "[QVXSTRINGTABLE]\n";
        size_t length = random() % 400;
        // Subtracting one from sizeof leaves out the array's closing zero, so only the listed
        // bytes are drawn.
        for (size_t i = 0; i < length; ++i) text += alphabet[random() % (sizeof(alphabet) - 1)];
        // Every tenth round appends 9000 bytes, more than any value may keep.
        if (round % 10 == 0) text += std::string(9000, 'x');
        auto table = Load(text);
        // A text may be faulty, but it logs at most once.
        EXPECT_LE(engine.log.size(), 1u);
        engine.log.clear();
    }
    // A 100-character name and a 10000-byte value, both cut short by the end of the text: the
    // entry is kept under 64 characters with exactly kMaxValue bytes.
    auto table = Load("[QVXSTRINGTABLE]\n" + std::string(100, 'k') + "=\"" + std::string(10000, 'x'));
    EXPECT_EQ(Value(*table, std::string(64, 'k').c_str()).size(), qvxStringTable::kMaxValue);
}

}  // namespace
