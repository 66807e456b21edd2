// The journal beside the profile: its lines come back exactly and refuse
// any damage; a start finds every change once, whatever the run did before
// it ended; a line cut off by a crash, a damaged line, a journal of another
// profile and a fold cut short between its steps.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/journal.h"
#include "session/journal_record.h"
#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/session_test_support.h"

namespace {

using Kind = JournalRecord::Kind;

uint64_t InodeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<uint64_t>(info.st_ino) : 0;
}

JournalRecord Added(int puzzle, const Notch& notch) {
    JournalRecord record;
    record.kind = Kind::Add;
    record.puzzle = puzzle;
    record.notch = notch;
    return record;
}

TEST(JournalRecord, EveryKindComesBackAsWrittenAndAnyChangedByteIsRefused) {
    std::vector<JournalRecord> records;
    records.push_back(Added(10, MakeNotch(-1700000000, 12.3457f, FLAG_PLUS2, "R U\tR' \\ U'", "a\nb\r c  ")));
    records.push_back(Added(0, MakeNotch(1700000000, 0.0f, FLAG_DNF, "", "")));
    JournalRecord penalty;
    penalty.kind = Kind::Penalty;
    penalty.puzzle = 3;
    penalty.index = 99999;
    penalty.notch.flag = FLAG_DNF;
    records.push_back(penalty);
    JournalRecord comment;
    comment.kind = Kind::Comment;
    comment.puzzle = 1;
    comment.index = 0;
    comment.notch.comments = "\xc3\xa9t\xc3\xa9 \\n is not a line break";
    records.push_back(comment);
    JournalRecord deletion;
    deletion.kind = Kind::Delete;
    deletion.puzzle = 6;
    deletion.index = 41;
    records.push_back(deletion);
    deletion.kind = Kind::DeleteAt;
    deletion.index = 7;
    records.push_back(deletion);
    JournalRecord newSession;
    newSession.kind = Kind::NewSession;
    newSession.date = 1781000000;
    records.push_back(newSession);
    JournalRecord folded;
    folded.kind = Kind::Folded;
    folded.stamp = {180000000, 0xfedcba9876543210ULL};
    folded.offset = 123456;
    records.push_back(folded);

    for (const JournalRecord& record : records) {
        const std::string line = EncodeJournalRecord(record);
        ASSERT_EQ(line.back(), '\n');
        ASSERT_EQ(line.find('\n'), line.size() - 1) << line;
        const std::string_view text(line.data(), line.size() - 1);
        JournalRecord read;
        ASSERT_TRUE(DecodeJournalRecord(text, &read)) << line;
        EXPECT_EQ(EncodeJournalRecord(read), line);
        EXPECT_EQ(read.kind, record.kind);
        EXPECT_EQ(read.puzzle, record.puzzle);
        EXPECT_EQ(read.index, record.index);
        EXPECT_EQ(read.notch.comments, record.notch.comments);
        EXPECT_EQ(read.notch.scramble, record.notch.scramble);
        EXPECT_EQ(read.stamp, record.stamp);
        EXPECT_EQ(read.offset, record.offset);
        for (size_t at = 0; at < text.size(); ++at) {
            std::string damaged(text);
            damaged[at] = static_cast<char>(damaged[at] ^ 0x04);
            EXPECT_FALSE(DecodeJournalRecord(damaged, &read)) << "byte " << at << " of " << line;
        }
        for (size_t length = 0; length < text.size(); ++length)
            EXPECT_FALSE(DecodeJournalRecord(text.substr(0, length), &read)) << length << " bytes of " << line;
    }
}

// A sound line that does not fit the sessions changes nothing.
TEST(JournalRecord, AChangeOfANotchThatIsNotThereIsRefused) {
    PuzzleSessions sessions;
    sessions[2].notches = {MakeNotch(1, 5.0f, FLAG_NONE, "R", ""), MakeNotch(2, 6.0f, FLAG_NONE, "U", "")};
    const std::string before = CStorage::Compose(sessions);
    int64_t start = 0;
    JournalRecord record;
    for (Kind kind : {Kind::Penalty, Kind::Comment, Kind::Delete, Kind::DeleteAt}) {
        record.kind = kind;
        record.puzzle = 2;
        for (int64_t index : {-1, 2, 7}) {
            record.index = index;
            EXPECT_FALSE(ApplyJournalRecord(record, sessions, &start)) << static_cast<int>(kind) << " " << index;
        }
    }
    record.kind = Kind::Delete;
    record.index = 0;  // not the last
    EXPECT_FALSE(ApplyJournalRecord(record, sessions, &start));
    record.kind = Kind::Folded;
    EXPECT_FALSE(ApplyJournalRecord(record, sessions, &start));
    EXPECT_EQ(CStorage::Compose(sessions), before);
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { CProfileData::DestroyInstance(); }
    void TearDown() override { CProfileData::DestroyInstance(); }

    std::string ProfilePath() const { return m_folder.File("spinlap.profile"); }
    std::string JournalPath() const { return m_folder.File("spinlap.profile.journal"); }

    std::unique_ptr<CProfile> Start() {
        auto profile = std::make_unique<CProfile>(m_folder.Path(), m_log.Sink(), [this] { return m_nowMs; });
        profile->SelectPuzzle(1);
        return profile;
    }
    void Solve(CProfile& profile, double seconds, const std::string& scramble) {
        profile.SetRunning(true, scramble.c_str());
        m_nowMs += seconds * 1000.0;
        profile.SetRunning(false, nullptr);
        ASSERT_TRUE(profile.SaveLastSolve());
    }
    std::string StartAfterKill() { return SessionsAfterKill(m_folder.Path()); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void Quit(std::unique_ptr<CProfile>& profile) {
        testing::internal::CaptureStdout();
        profile.reset();
        testing::internal::GetCapturedStdout();
        CProfileData::DestroyInstance();
    }

    TempFolder m_folder;
    LogLines m_log;
    double m_nowMs = 1000.0;
};

// Every kind of change the timing screen makes, each stored as it is made:
// a start after a kill at any point finds the sessions as memory held them,
// and the profile written at exit holds the same.
TEST_F(JournalTest, AStartAfterAKillFindsEveryChangeOnce) {
    PuzzleSessions stored;
    stored[1].notches = {MakeNotch(1700000000, 9.5f, FLAG_NONE, "F2", "old")};
    ASSERT_TRUE(CStorage().Save(ProfilePath(), stored));
    const std::string profileBefore = ReadFile(ProfilePath());

    auto profile = Start();
    auto memory = [&] { return CStorage::Compose(profile->GetSessions()); };
    Solve(*profile, 11.123456, "R U R'");
    EXPECT_EQ(StartAfterKill(), memory());
    Solve(*profile, 12.5, "U2\tD2");
    CProfileData::Instance()->SetFlag(FLAG_PLUS2);
    ASSERT_TRUE(profile->SavePenalty());
    EXPECT_EQ(StartAfterKill(), memory());
    profile->SelectPuzzle(4);
    Solve(*profile, 70.0, "Rw Uw");
    profile->RecordDnf("L2");
    ASSERT_TRUE(profile->SaveLastSolve());
    ASSERT_TRUE(CProfileData::Instance()->DeleteLast());
    ASSERT_TRUE(profile->SaveDeletion());
    profile->SelectPuzzle(1);
    CProfileData::Instance()->GetSession()->notches[0].comments = "first\nline \\ two";  // as the dialog stores it
    ASSERT_TRUE(profile->SaveComment(0));
    EXPECT_EQ(StartAfterKill(), memory());
    // Solves before the last, as the solve menu changes them: a penalty, a
    // deletion, then a penalty and a comment on solves the deletion moved
    // up, which a replay must find at their new places.
    Solve(*profile, 13.0, "B");
    Solve(*profile, 14.0, "D");
    ASSERT_TRUE(CProfileData::Instance()->SetFlagAt(1, FLAG_DNF));
    ASSERT_TRUE(profile->SavePenalty(1));
    ASSERT_TRUE(CProfileData::Instance()->DeleteAt(2));
    ASSERT_TRUE(profile->SaveDeletion(2));
    ASSERT_TRUE(CProfileData::Instance()->SetFlagAt(2, FLAG_PLUS2));
    ASSERT_TRUE(profile->SavePenalty(2));
    CProfileData::Instance()->GetSession()->notches[2].comments = "moved up";
    ASSERT_TRUE(profile->SaveComment(2));
    ASSERT_EQ(CProfileData::Instance()->GetCount(), 4);
    EXPECT_EQ(StartAfterKill(), memory());
    // None of it rewrote the profile.
    EXPECT_EQ(ReadFile(ProfilePath()), profileBefore);

    const std::string last = memory();
    Quit(profile);
    PuzzleSessions folded;
    ASSERT_TRUE(CStorage().Load(ProfilePath(), folded));
    EXPECT_EQ(CStorage::Compose(folded), last);
    EXPECT_EQ(StartAfterKill(), last);
    EXPECT_EQ(Names(), (std::vector<std::string>{"spinlap.profile", "spinlap.profile.journal"}));
}

// The lines an earlier version wrote (a deletion only ever of the last
// solve, as "D") are applied as they were; the new kind of deletion has a
// line of its own, so those lines mean what they always meant.
TEST_F(JournalTest, AJournalOfAnEarlierVersionIsStillRead) {
    PuzzleSessions stored;
    stored[0].notches = {MakeNotch(1690000000, 4.5f, FLAG_NONE, "R2", "")};
    ASSERT_TRUE(CStorage().Save(ProfilePath(), stored));
    PuzzleSessions read;
    CStorage storage;
    ASSERT_TRUE(storage.Load(ProfilePath(), read));
    JournalRecord follows;
    follows.kind = Kind::Follows;
    follows.stamp = storage.GetStamp();
    WriteFile(JournalPath(), EncodeJournalRecord(follows) +
                                 "3e7d235b7359344e A\t1\t1700000000\t12.5\t0\tR U\t\n"
                                 "9d2d261b07931ec5 A\t1\t1700000100\t13.25\t0\tU2\tgood\n"
                                 "159e49c8a8afe055 A\t1\t1700000200\t14\t0\tF\t\n"
                                 "b31d1d7e222f53bb P\t1\t0\t1\n"
                                 "c8f260ae02fe72a0 C\t1\t2\tlast\n"
                                 "a4b35749f1cfacc4 D\t1\t2\n");
    auto profile = Start();
    const std::vector<Notch>& notches = profile->GetSessions()[1].notches;
    ASSERT_EQ(notches.size(), 2u);
    EXPECT_EQ(notches[0].time, 12.5f);
    EXPECT_EQ(notches[0].flag, FLAG_PLUS2);
    EXPECT_EQ(notches[0].scramble, "R U");
    EXPECT_EQ(notches[1].time, 13.25f);
    EXPECT_EQ(notches[1].comments, "good");
    for (const std::string& line : m_log.lines) EXPECT_EQ(line.find("(WW)"), std::string::npos) << line;
    Quit(profile);
}

// Quitting writes the profile whole only when it lacks something: a run
// that changed nothing (or whose changes were all folded at an export)
// leaves the very same file; a change, or a solve running at exit, makes a
// new one.
TEST_F(JournalTest, AnExitWritesTheProfileOnlyWhenItLacksSomething) {
    auto inode = [this] { return std::filesystem::exists(ProfilePath()) ? InodeOf(ProfilePath()) : 0; };
    auto profile = Start();
    Quit(profile);
    const auto first = inode();
    ASSERT_NE(first, 0u) << "a first start leaves a profile";
    profile = Start();
    Quit(profile);
    EXPECT_EQ(inode(), first);

    profile = Start();
    Solve(*profile, 10.0, "R");
    Quit(profile);
    const auto second = inode();
    EXPECT_NE(second, first);

    // The changes a start applied from the journal count as well: the
    // files as a kill after a solve leaves them.
    profile = Start();
    Solve(*profile, 10.0, "U");
    const std::string killedProfile = ReadFile(ProfilePath());
    const std::string killedJournal = ReadFile(JournalPath());
    Quit(profile);
    WriteFile(ProfilePath(), killedProfile);
    WriteFile(JournalPath(), killedJournal);
    const auto third = inode();
    profile = Start();
    ASSERT_EQ(profile->GetSessions()[1].notches.size(), 2u);
    Quit(profile);
    EXPECT_NE(inode(), third);
    EXPECT_THAT(ReadFile(ProfilePath()), testing::HasSubstr("3X3X3 = U\n"));

    profile = Start();
    profile->SetRunning(true, "running at exit");
    const auto before = inode();
    Quit(profile);
    EXPECT_NE(inode(), before);
    EXPECT_THAT(ReadFile(ProfilePath()), testing::HasSubstr("running at exit"));
}

// A journal grown past the size a start folds at (a long run that was
// killed) goes into the profile as the start reads it; a smaller one stays.
TEST_F(JournalTest, AStartFoldsAJournalGrownPastItsSize) {
    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        std::filesystem::remove(ProfilePath());
        JournalRecord follows;
        follows.kind = Kind::Follows;
        std::string journal = EncodeJournalRecord(follows);
        const std::string line = EncodeJournalRecord(Added(1, MakeNotch(1700000000, 9.5f, FLAG_NONE, "R U R'", "")));
        const size_t lines = large ? CProfile::kFoldJournalBytes / line.size() + 1 : 1000;
        for (size_t i = 0; i < lines; ++i) journal += line;
        WriteFile(JournalPath(), journal);
        auto profile = Start();
        EXPECT_EQ(profile->GetSessions()[1].notches.size(), lines);
        EXPECT_EQ(std::filesystem::exists(ProfilePath()), large);
        EXPECT_EQ(std::filesystem::file_size(JournalPath()) < line.size(), large);
        EXPECT_EQ(StartAfterKill(), CStorage::Compose(profile->GetSessions()));
        Quit(profile);
    }
}

// A crash while a line is being written leaves part of it: a start leaves
// that part out and says so, and the next line starts clean after the
// sound ones. Every length the cut-off line could have.
TEST_F(JournalTest, ALineCutOffByACrashIsLeftOutAndTheNextStartsClean) {
    auto profile = Start();
    Solve(*profile, 10.0, "R");
    Solve(*profile, 11.0, "U");
    const uint64_t sound = std::filesystem::file_size(JournalPath());
    Solve(*profile, 12.0, "F");
    const std::string whole = ReadFile(JournalPath());
    ASSERT_FALSE(std::filesystem::exists(ProfilePath()));  // nothing folded yet
    Quit(profile);

    for (uint64_t length = sound; length < whole.size(); ++length) {
        std::filesystem::remove(ProfilePath());
        WriteFile(JournalPath(), whole.substr(0, length));
        m_log.lines.clear();
        auto again = Start();
        ASSERT_EQ(again->GetSessions()[1].notches.size(), 2u) << length;
        if (length > sound) {
            EXPECT_THAT(m_log.lines, testing::Contains(testing::HasSubstr("a line cut off when it was written")))
                << length;
        }
        Solve(*again, 13.0, "B");
        const std::string text = StartAfterKill();
        EXPECT_THAT(text, testing::HasSubstr("3X3X3 = U\n3X3X3 = \n3X3X3 = 1")) << length;
        EXPECT_THAT(text, testing::HasSubstr("3X3X3 = B\n")) << length;
        EXPECT_THAT(text, testing::Not(testing::HasSubstr("3X3X3 = F\n"))) << length;
        Quit(again);
    }
}

// A damaged line with more after it: the changes before it are applied,
// the file is kept aside whole (what follows the damage may matter to
// someone) and the sessions as read are saved at once.
TEST_F(JournalTest, ADamagedLineStopsTheReadingAndTheJournalIsKeptAside) {
    auto profile = Start();
    for (const char* scramble : {"R", "U", "F", "B"}) Solve(*profile, 10.0, scramble);
    std::string journal = ReadFile(JournalPath());
    Quit(profile);
    std::filesystem::remove(ProfilePath());
    const size_t third = journal.find("\tF\t");
    ASSERT_NE(third, std::string::npos);
    journal[third + 1] = 'G';
    WriteFile(JournalPath(), journal);

    m_log.lines.clear();
    auto again = Start();
    ASSERT_EQ(again->GetSessions()[1].notches.size(), 2u);
    EXPECT_EQ(ReadFile(m_folder.File("spinlap.profile.journal.damaged")), journal);
    EXPECT_THAT(m_log.lines, testing::Contains(testing::AllOf(testing::HasSubstr("(WW) Journal"),
                                                              testing::HasSubstr("journal.damaged"))));
    testing::internal::CaptureStderr();
    const std::string text = StartAfterKill();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, CStorage::Compose(again->GetSessions()));
    Quit(again);
}

// The profile replaced by another program (an older Lapvane, a copy from
// elsewhere) while the journal held changes: they belong to a profile that
// is gone, so none is applied; the journal is kept aside, under a name the
// log gives, byte for byte. One that held no change is only removed.
TEST_F(JournalTest, AJournalOfAnotherProfileIsKeptAsideAndNeverApplied) {
    PuzzleSessions other;
    other[7].notches = {MakeNotch(1700000000, 4.0f, FLAG_NONE, "U L", "from elsewhere")};
    for (const char* kept : {"spinlap.profile.journal.foreign", "spinlap.profile.journal.foreign.2"}) {
        auto profile = Start();
        Solve(*profile, 10.0, "R");
        const std::string journal = ReadFile(JournalPath());
        ASSERT_TRUE(CStorage().Save(ProfilePath(), other));  // the other program
        testing::internal::CaptureStderr();
        {
            LogLines log;
            CProfile again(m_folder.Path(), log.Sink());
            EXPECT_EQ(CStorage::Compose(again.GetSessions()), CStorage::Compose(other));
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_THAT(log.lines[0], testing::HasSubstr("does not follow this profile"));
            EXPECT_THAT(log.lines[0], testing::EndsWith(m_folder.File(kept)));
            testing::internal::CaptureStdout();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_NE(testing::internal::GetCapturedStderr().find("(WW) Journal"), std::string::npos);
        EXPECT_EQ(ReadFile(m_folder.File(kept)), journal);
        // The first run's exit is the other program here: it wrote no
        // profile of its own.
        testing::internal::CaptureStdout();
        profile.reset();
        testing::internal::GetCapturedStdout();
        CProfileData::DestroyInstance();
        std::filesystem::remove(ProfilePath());
        std::filesystem::remove(JournalPath());
    }

    // Without a change in it there is nothing to keep.
    auto profile = Start();
    Quit(profile);
    ASSERT_TRUE(CStorage().Save(ProfilePath(), other));
    auto again = Start();
    EXPECT_THAT(m_log.lines, testing::Contains(testing::HasSubstr("held no change; it was removed")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("spinlap.profile.journal.foreign.3")));
    Quit(again);

    // One whose first line is damaged cannot be told empty: it is kept.
    std::string damaged = ReadFile(JournalPath());
    damaged[3] = damaged[3] == '0' ? '1' : '0';
    WriteFile(JournalPath(), damaged + EncodeJournalRecord(Added(1, MakeNotch(1, 2.0f, FLAG_NONE, "D", ""))));
    ASSERT_TRUE(CStorage().Save(ProfilePath(), other));
    again = Start();
    EXPECT_EQ(CStorage::Compose(again->GetSessions()), CStorage::Compose(other));
    EXPECT_THAT(ReadFile(m_folder.File("spinlap.profile.journal.foreign.3")), testing::StartsWith(damaged));
    Quit(again);
}

// A fold cut short between its steps (see profile_fold.h): after step 2 the
// old journal ends with the fold line but the profile is the old one; after
// step 3 the profile is the new one and the old journal still stands, and
// a run that could not start a new journal went on appending to it.
TEST_F(JournalTest, AFoldCutShortBetweenItsStepsCountsEveryChangeOnce) {
    for (bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "after the rename" : "before the rename");
        PuzzleSessions sessions;
        sessions[1].notches = {MakeNotch(1700000000, 9.0f, FLAG_NONE, "F2", "")};
        CStorage storage;
        ASSERT_TRUE(storage.Save(ProfilePath(), sessions));
        CJournal journal(JournalPath(), {});
        ASSERT_TRUE(journal.Begin(storage.GetStamp()));
        for (const char* scramble : {"R", "U"}) {
            const Notch notch = MakeNotch(1700000100, 10.0f, FLAG_NONE, scramble, "");
            sessions[1].notches.push_back(notch);
            ASSERT_TRUE(journal.Append(Added(1, notch)));
        }
        safefile::Replacement replacement;
        CStorage folded;
        ASSERT_TRUE(folded.WriteReplacement(ProfilePath(), sessions, &replacement));
        JournalRecord line;
        line.kind = Kind::Folded;
        line.stamp = folded.GetStamp();
        line.offset = journal.Size();
        ASSERT_TRUE(journal.Append(line));
        if (renamed)
            ASSERT_TRUE(safefile::CommitReplacement(replacement));
        else
            safefile::AbandonReplacement(replacement);
        const Notch later = MakeNotch(1700000200, 11.0f, FLAG_DNF, "B", "after");
        sessions[1].notches.push_back(later);
        ASSERT_TRUE(journal.Append(Added(1, later)));
        journal.Close();

        EXPECT_EQ(StartAfterKill(), CStorage::Compose(sessions));
        std::filesystem::remove(JournalPath());
    }
}

}  // namespace
