// CScrambleWorker: writes the scrambles that need a solver on a thread of its
// own, so that building a solver's tables (the first time, a moment) or a
// search never holds up a frame. What is random is drawn on the screen's
// thread before the request (CWcaScrambler::Prepare), so the engine's
// generator is only ever used there. The solvers' tables live as long as the
// worker and are only touched by its thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "puzzles/wca_scramble.h"

class CScrambleWorker {
public:
    CScrambleWorker();
    ~CScrambleWorker();  // waits for the scramble being written, then ends the thread
    CScrambleWorker(const CScrambleWorker&) = delete;
    CScrambleWorker& operator=(const CScrambleWorker&) = delete;

    // Writes the scramble of `work`. A request not yet taken up is replaced;
    // the result of one being written is dropped: Take only ever gives the
    // latest request's scramble.
    void Request(CWcaScrambler::Work work);
    // The latest request's scramble, once; false while it is being written
    // (or when there is nothing new).
    bool Take(std::string* text);

private:
    void Run();

    std::unique_ptr<CWcaScrambler> m_scrambler;  // only the thread uses it
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<CWcaScrambler::Work> m_waiting;  // under m_mutex
    uint64_t m_requested = 0;                      // under m_mutex: the latest request's number
    uint64_t m_written = 0;                        // under m_mutex: the number of m_result
    uint64_t m_taken = 0;                          // under m_mutex: the number Take last gave
    std::string m_result;                          // under m_mutex
    bool m_stop = false;                           // under m_mutex
    std::thread m_thread;                          // last: it starts once the rest exists
};
