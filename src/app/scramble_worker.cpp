/*
 * Runs scramble work on one background thread and keeps only the newest request: Request replaces
 * any pending work and bumps a counter, Run stamps each job with the counter it started under, and
 * Take hands out a result only when that stamp equals the newest request and has not been taken
 * before.
 */
#include "app/scramble_worker.h"

#include <exception>
#include <utility>

CScrambleWorker::CScrambleWorker()
    : m_scrambler(std::make_unique<CWcaScrambler>()), m_thread([this] { Run(); }) {}

CScrambleWorker::~CScrambleWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_waiting.reset();
    }
    m_wake.notify_one();
    m_thread.join();
}

void CScrambleWorker::Request(CWcaScrambler::Work work) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = std::move(work);
        ++m_requested;
    }
    m_wake.notify_one();
}

bool CScrambleWorker::Take(std::string* text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_written != m_requested || m_written == m_taken) return false;
    *text = std::move(m_result);
    m_taken = m_written;
    return true;
}

void CScrambleWorker::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_waiting.has_value(); });
        if (m_stop) return;
        CWcaScrambler::Work work = std::move(*m_waiting);
        m_waiting.reset();
        const uint64_t number = m_requested;
        lock.unlock();
        std::string text;
        try {
            text = work(*m_scrambler);
        } catch (const std::exception&) {
            // Out of memory for a table: the screen still gets an answer.
            text = "n/a";
        }
        lock.lock();
        // A request made during the work has moved m_requested on, so this result is dropped and
        // the newer work runs next.
        if (number == m_requested) {
            m_result = std::move(text);
            m_written = number;
        }
    }
}
