// The profile loader on arbitrary text, followed by everything the program
// does with what it loaded: statistics, time and date texts, the HTML export,
// and a save and reload. A profile that loaded must save and load again
// without losing a solve.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "session/export_html.h"
#include "session/human_time.h"
#include "session/profile_data.h"
#include "session/storage.h"

namespace {

void CheckSameNotches(const PuzzleSessions& before, const PuzzleSessions& after) {
    for (size_t p = 0; p < before.size(); ++p) {
        const auto& a = before[p].notches;
        const auto& b = after[p].notches;
        if (a.size() != b.size()) fuzz::Fail("a saved profile reloads with a different number of solves");
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].date != b[i].date || a[i].flag != b[i].flag) fuzz::Fail("a solve's date or flag changed");
            // Times are written with six significant digits.
            const float tolerance = 1e-5f * std::fmax(1.0f, std::fabs(a[i].time));
            if (!(std::fabs(a[i].time - b[i].time) <= tolerance)) fuzz::Fail("a solve's time changed");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PuzzleSessions sessions;
    CStorage storage;
    storage.Parse(text, sessions);
    CHumanTime human;
    human.FormatDate(static_cast<std::time_t>(storage.GetSessionStart()), "%Y.%m.%d-%H%M");

    CProfileData* shared = CProfileData::Instance();
    CExportHtml page;
    page.Open("/dev/null");
    page.WriteHead(storage.GetSessionStart());
    for (PuzzleSession& session : sessions) {
        shared->Attach(&session);
        shared->Recalculate();
        for (unsigned kind = STAT_LAST; kind <= STAT_AVERAGE; ++kind) human.Format(shared->GetStat(kind));
        page.WritePuzzleHead("fuzz", session.stats);
        int number = 1;
        for (const Notch& notch : session.notches) page.WriteRow(number++, notch);
        page.WritePuzzleFoot();
        // What the penalty keys and the delete key do to the last solve.
        shared->SetFlag(-1);
        shared->SetFlag(FLAG_DNF);
        shared->SetFlag(FLAG_PLUS2);
    }
    shared->Attach(nullptr);
    page.Close();

    const std::string saved = CStorage::Compose(sessions);
    PuzzleSessions reloaded;
    CStorage().Parse(saved, reloaded);
    CheckSameNotches(sessions, reloaded);
    PuzzleSessions again;
    CStorage().Parse(CStorage::Compose(reloaded), again);
    CheckSameNotches(reloaded, again);
    return 0;
}
