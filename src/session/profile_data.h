// CProfileData: the one object through which the timing screen, the time
// list, the chart, the comments dialog and the HTML export read the attached
// puzzle session, change the penalty of a solve, delete one, and get its
// statistics. The profile (CProfile) owns the sessions and attaches them.
#pragma once

#include "base/shared_object.h"
#include "session/session_records.h"
#include "session/wca_statistics.h"

// The shared object (Instance) starts with no session attached; tests call
// DestroyInstance to start from a clean state.
class CProfileData : public SharedObject<CProfileData> {
public:
    CProfileData() = default;
    virtual ~CProfileData() = default;
    CProfileData(const CProfileData&) = delete;
    CProfileData& operator=(const CProfileData&) = delete;

    // Attaches a session (not owned) and clears the solving flag; the
    // classic statistics are not recomputed, the WCA statistics are counted
    // afresh when next read.
    void Attach(PuzzleSession* session);
    PuzzleSession* GetSession() const { return m_session; }

    // True while the last notch of the attached session is a running solve.
    bool IsSolving() const { return m_solving; }
    void SetSolving(bool solving) { m_solving = solving; }

    int GetCount() const;
    // A StatKind read from the stored block (never recomputed); unknown kinds
    // give 0.
    float GetStat(unsigned int kind) const;

    // Recomputes the attached session's statistics from its notches, after
    // any change to them; the WCA statistics are counted afresh when next
    // read, so an Attach and a Recalculate together cost one count.
    void Recalculate();
    // The notches gained one solve at their end (a solve stopped, an attempt
    // recorded as DNF): what Recalculate gives, but both blocks only take the
    // new solve in, so the cost does not grow with the session.
    void SolveAdded();
    // Changes the penalty of the last notch, then recalculates. -1 steps
    // none -> +2 -> DNF -> none; FLAG_PLUS2 or FLAG_DNF toggles that flag
    // (and replaces the other one). Nothing happens on an empty list, for
    // any other value, or to an attempt without a solve time (it stays DNF).
    void SetFlag(int value);
    // Removes the last notch and recalculates; false on an empty list.
    bool DeleteLast();
    // Gives notch `index` the penalty `flag` (FLAG_NONE, FLAG_PLUS2 or
    // FLAG_DNF) and recalculates. The last notch follows by small steps, as
    // SetFlag; any other one has the WCA statistics counted afresh when
    // next read, since every window over it changes. False, with nothing
    // changed, for an index with no notch, a flag no reader knows, the flag
    // the notch has already, or a time given back to an untimed DNF.
    bool SetFlagAt(int index, int32_t flag);
    // Removes notch `index` (the later ones move up by one) and
    // recalculates, by small steps for the last one as DeleteLast. False for
    // an index with no notch.
    bool DeleteAt(int index);

    // The WCA statistics of the attached session's solves (none without a
    // session). A running solve, already the last notch, is not one of them
    // until it stops.
    const CWcaStatistics& GetWca() const;

private:
    // Scratch space of an average, one per entry of kAverageWindows.
    struct AverageWindow {
        float max;
        float min;
        float sum;
        int32_t dnfs;
    };
    // What the classic block needs of every notch, summed over the first
    // `count` notches in their order, so one more notch is one more step.
    // Attempts without a solve time are taken in but play no part: `counted`
    // are the others.
    struct ClassicTotals {
        int32_t count = 0;
        int32_t counted = 0;
        float best = 0.0f;  // of the notches that are not DNF; valid once bestIndex >= 0
        int32_t bestIndex = -1;
        float worst = 0.0f;
        int32_t worstIndex = -1;
        float sum = 0.0f;
        int32_t dnfs = 0;
    };

    // The statistics block of the attached session, from its first notch.
    void RecalculateClassic();
    // Takes notch `index` (the next one) into m_totals.
    void AddToTotals(const Notch& notch, int32_t index);
    // The block from m_totals and the last notches (the averages).
    void WriteClassic();
    // Index of the first of the last `size` notches with a solve time; -1
    // when there are fewer.
    int32_t StartOfLast(int size) const;
    // The notches the WCA statistics are of: all but a running solve.
    int32_t CountedNotches() const;
    // Stores `flag` in notch `index` (one that exists) and follows it.
    void ChangeFlag(size_t index, int32_t flag);

    PuzzleSession* m_session = nullptr;  // not owned
    bool m_solving = false;
    ClassicTotals m_totals;
    bool m_totalsFresh = false;  // m_totals are of the attached session's notches
    // Counted on the first read after an Attach or a Recalculate; the
    // changes at the end of the list follow by small steps while it is fresh.
    mutable CWcaStatistics m_wca;
    mutable bool m_wcaStale = true;
};
