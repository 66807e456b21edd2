// The HTML page of a session, written by CProfile::ExportHtml.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/export_html.h"
#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/session_test_support.h"

namespace {

// Each test starts and ends without the profile-data singleton and runs in UTC with a fresh
// temporary folder and a log sink, so page names and times in the expected text do not depend on
// the host.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        CProfileData::DestroyInstance();
    }
    void TearDown() override { CProfileData::DestroyInstance(); }

    // Writes the sessions as the profile file that CProfile later reads from the folder. A failed
    // ASSERT inside this void helper returns only from the helper, not from the test.
    void WriteProfile(const PuzzleSessions& sessions) {
        CStorage storage;
        ASSERT_TRUE(storage.Save(m_folder.File("spinlap.profile"), sessions));
    }

    // Runs `body` with a profile whose exit message is swallowed.
    template <typename Body>
    void WithProfile(Body body) {
        // The inner scope destroys the profile before the capture ends, so its exit message is
        // swallowed along with everything else written while it lived.
        testing::internal::CaptureStdout();
        {
            // The third argument is a callback that always returns 0.0.
            CProfile profile(m_folder.Path(), m_log.Sink(), [] { return 0.0; });
            body(profile);
        }
        testing::internal::GetCapturedStdout();
    }

    // As the first member, the zone setting is built before the folder and log and torn down after
    // them.
    ScopedTimeZone m_zone{"UTC"};
    TempFolder m_folder;
    LogLines m_log;
};

// The expected page lists one section for each puzzle that has notches. A DNF notch counts in no
// statistic, and +2 adds two seconds: best is 10.00 + 2 = 12.00, worst 12.25, and overall (12.00 +
// 12.25) / 2 = 12.125, shown as 12.12. Averages needing more notches than exist show "--:--.--",
// and so do worst and overall for a single notch. Empty comment and flag cells hold &nbsp;, but an
// empty scramble cell stays empty. Comments and scrambles are escaped, while apostrophes are kept.
const char* const kExpectedPage =
    "<html><head>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
    "<title>Session 09.06.2026 10:13</title>\n"
    "</head>\n"
    "<body>\n"
    "\t<h2>Session started at 09.06.2026 10:13</h2>\n"
    "<hr align=center>\n"
    "<h3 align=center>3x3x3</h3>\n"
    "<p align=center>\t<table border=1 cellspacing=0 cellpadding=3 width=95%>\n"
    "\t\t<tr><td colspan=6>Best time:<b> 12.00</b><br>\n"
    "Worst time:<b> 12.25</b><br>\n"
    "Average overall:<b> 12.12</b><br>\n"
    "Average 5:<b> --:--.--</b><br>\n"
    "Average 10:<b> --:--.--</b><br>\n"
    "Average 15:<b> --:--.--</b><br>\n"
    "Average 30:<b> --:--.--</b><br>\n"
    "</td></tr>\n"
    "\t\t<tr><td><b>\xE2\x84\x96</b></td><td><b>DATE</b></td><td><b>TIME</b></td><td><b>FLAG</b></td>"
    "<td><b>SCRAMBLE</b></td><td><b>COMMENTS</b></td></tr>\n"
    "\t\t<tr><td>1</td><td>09.06.2026 10:13</td><td>10.00</td><td>+2</td><td>R U</td>"
    "<td>&lt;b&gt;bold&lt;/b&gt; &amp; co</td></tr>\n"
    "\t\t<tr><td>2</td><td>09.06.2026 11:13</td><td>11.50</td><td>DNF</td><td></td><td>&nbsp;</td></tr>\n"
    "\t\t<tr><td>3</td><td>09.06.2026 13:00</td><td>12.25</td><td>&nbsp;</td><td>F' &quot;x&quot;</td>"
    "<td>&nbsp;</td></tr>\n"
    "\t</table></p>\n"
    "\n"
    "<hr align=center>\n"
    "<h3 align=center>Pyraminx</h3>\n"
    "<p align=center>\t<table border=1 cellspacing=0 cellpadding=3 width=95%>\n"
    "\t\t<tr><td colspan=6>Best time:<b> 05.50</b><br>\n"
    "Worst time:<b> --:--.--</b><br>\n"
    "Average overall:<b> --:--.--</b><br>\n"
    "Average 5:<b> --:--.--</b><br>\n"
    "Average 10:<b> --:--.--</b><br>\n"
    "Average 15:<b> --:--.--</b><br>\n"
    "Average 30:<b> --:--.--</b><br>\n"
    "</td></tr>\n"
    "\t\t<tr><td><b>\xE2\x84\x96</b></td><td><b>DATE</b></td><td><b>TIME</b></td><td><b>FLAG</b></td>"
    "<td><b>SCRAMBLE</b></td><td><b>COMMENTS</b></td></tr>\n"
    "\t\t<tr><td>1</td><td>09.06.2026 10:23</td><td>05.50</td><td>&nbsp;</td><td>r' U</td><td>ok</td></tr>\n"
    "\t</table></p>\n"
    "\n"
    "</body>\n"
    "</html>\n";

// Puzzle 0 is selected although it has no notches. The page still covers every puzzle with
// notches, and the page name comes from the session start shown in its heading.
TEST_F(ExportTest, ThePageMatchesByteForByte) {
    PuzzleSessions stored;
    stored[1].notches = {
        MakeNotch(1781000000, 10.0f, FLAG_PLUS2, "R U", "<b>bold</b> & co"),
        MakeNotch(1781003600, 11.5f, FLAG_DNF, "", ""),
        MakeNotch(1781010000, 12.25f, FLAG_NONE, "F' \"x\"", ""),
    };
    stored[7].notches = {MakeNotch(1781000600, 5.5f, FLAG_NONE, "r' U", "ok")};
    WriteProfile(stored);

    const std::string expectedPath = m_folder.File("session-2026.06.09-1013.html");
    testing::internal::CaptureStdout();
    {
        CProfile profile(m_folder.Path(), m_log.Sink(), [] { return 0.0; });
        profile.SelectPuzzle(0);
        EXPECT_EQ(profile.GetExportPath(), expectedPath);
        EXPECT_TRUE(profile.ExportHtml());
        // The current puzzle is attached again afterwards.
        EXPECT_EQ(CProfileData::Instance()->GetSession(), &profile.GetSessions()[0]);
        // Exporting does not end the session.
        EXPECT_EQ(profile.GetSessions()[1].notches.size(), 3u);
    }
    // Only the start is checked, because the exit message follows in the same capture.
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::StartsWith("Session saved to: " + expectedPath + "\n"));
    EXPECT_EQ(ReadFile(expectedPath), kExpectedPage);
}

// With no notches anywhere, ExportHtml returns false, and the folder holds only the profile and
// possibly its journal.
TEST_F(ExportTest, NoNotchesMeansNoFile) {
    WithProfile([&](CProfile& profile) {
        profile.SelectPuzzle(1);
        EXPECT_FALSE(profile.ExportHtml());
    });
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_THAT(entry.path().filename().string(),
                    testing::AnyOf("spinlap.profile", "spinlap.profile.journal"));
}

// A folder is no page to step around: the export fails, says why, and the
// session and its profile stay exactly as they were.
TEST_F(ExportTest, AFolderWithThePagesNameFailsAndKeepsTheSession) {
    // A folder created at the export path makes ExportHtml return false and set a short error
    // naming the page. It leaves the selected session, the notches, the exported path and the
    // profile bytes untouched, and it logs an "(EE)" line to stderr.
    PuzzleSessions stored;
    stored[0].notches = {MakeNotch(1781000000, 3, FLAG_NONE, "R", "")};
    WriteProfile(stored);
    const std::string profileBefore = ReadFile(m_folder.File("spinlap.profile"));
    testing::internal::CaptureStderr();
    WithProfile([&](CProfile& profile) {
        profile.SelectPuzzle(0);
        std::filesystem::create_directory(profile.GetExportPath());  // a folder in the way
        EXPECT_FALSE(profile.ExportHtml());
        EXPECT_EQ(profile.GetExportError(), "session-2026.06.09-1013.html: a folder has that name");
        EXPECT_EQ(CProfileData::Instance()->GetSession(), &profile.GetSessions()[0]);
        EXPECT_EQ(profile.GetSessions()[0].notches.size(), 1u);
        EXPECT_EQ(profile.GetExportedPath(), "");
    });
    EXPECT_NE(testing::internal::GetCapturedStderr().find("(EE) Export: could not write"), std::string::npos);
    EXPECT_EQ(ReadFile(m_folder.File("spinlap.profile")), profileBefore);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        names.push_back(entry.path().filename().string());
    // The names are sorted because directory_iterator yields entries in no set order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"session-2026.06.09-1013.html", "spinlap.profile",
                                               "spinlap.profile.journal"}));
}

// Two sessions started in the same minute share a name; whatever holds the
// name already (a page, a link to one, a dangling link) is left alone and
// the new page takes the next free number.
TEST_F(ExportTest, APageIsNeverReplaced) {
    // Each holder of the name runs in an emptied folder. Two exports in a row get the suffixes -2
    // and -3. The page that holds the name and the target of a linked page keep their text, a link
    // stays a link, and a dangling link's target is never created.
    enum Taker { kPage, kLinkToPage, kDanglingLink };
    for (Taker taker : {kPage, kLinkToPage, kDanglingLink}) {
        SCOPED_TRACE(taker);
        std::filesystem::remove_all(m_folder.Path());
        std::filesystem::create_directory(m_folder.Path());
        PuzzleSessions stored;
        stored[1].notches = {MakeNotch(1781000000, 3, FLAG_NONE, "first", ""),
                             MakeNotch(1781000001, 4, FLAG_NONE, "second", "")};
        WriteProfile(stored);
        const std::string first = m_folder.File("session-2026.06.09-1013.html");
        const std::string other = m_folder.File("earlier.html");
        WriteFile(other, "an earlier page");
        if (taker == kPage) WriteFile(first, "an earlier page");
        if (taker == kLinkToPage) std::filesystem::create_symlink(other, first);
        if (taker == kDanglingLink) std::filesystem::create_symlink(m_folder.File("gone.html"), first);
        std::vector<std::string> written;
        WithProfile([&](CProfile& profile) {
            profile.SelectPuzzle(1);
            for (int i = 0; i < 2; ++i) {
                EXPECT_TRUE(profile.ExportHtml()) << profile.GetExportError();
                written.push_back(profile.GetExportedPath());
            }
        });
        EXPECT_EQ(written, (std::vector<std::string>{m_folder.File("session-2026.06.09-1013-2.html"),
                                                     m_folder.File("session-2026.06.09-1013-3.html")}));
        EXPECT_EQ(ReadFile(other), "an earlier page");
        if (taker == kPage) {
            EXPECT_EQ(ReadFile(first), "an earlier page");
        } else {
            EXPECT_TRUE(std::filesystem::is_symlink(first));
        }
        EXPECT_FALSE(std::filesystem::exists(m_folder.File("gone.html")));
        for (const std::string& page : written) {
            const std::string text = ReadFile(page);
            EXPECT_NE(text.find(">second<"), std::string::npos);
            // "</html>\n" is 8 characters, so this checks that the page ends with it and was
            // written in full.
            EXPECT_EQ(text.find("</html>"), text.size() - 8);
            // Masked with perms::all, only owner read and write may remain set.
            EXPECT_EQ(std::filesystem::status(page).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        }
    }
}

// Writes before Open are dropped, so the head written first never reaches the file. A second Open
// while the page is open fails, and a foot written after Close is dropped. The file therefore
// holds exactly one foot.
TEST(ExportHtml, WritersWaitForAnOpenFileAndTheFootIsWrittenOnce) {
    TempFolder folder;
    const std::string path = folder.File("page.html");
    {
        CExportHtml page;
        page.WriteHead(0);
        page.WritePuzzleFoot();
        page.Close();
        ASSERT_TRUE(page.Open(path));
        EXPECT_FALSE(page.Open(path));
        page.WritePuzzleFoot();
        page.Close();
        page.WritePuzzleFoot();
    }
    EXPECT_EQ(ReadFile(path), "\t</table></p>\n\n</body>\n</html>\n");
}

// Escape replaces <, > and &, and double quotes become &quot;. Apostrophes are left as they are,
// so scrambles such as "F'" pass through unchanged.
TEST(ExportHtml, EscapesMarkupCharacters) {
    EXPECT_EQ(CExportHtml::Escape("a<b>&\"c\"'"), "a&lt;b&gt;&amp;&quot;c&quot;'");
    EXPECT_EQ(CExportHtml::Escape("R U2 F'"), "R U2 F'");
}

}  // namespace
