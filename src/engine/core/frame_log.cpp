#include "engine/core/frame_log.h"

#include <chrono>
#include <cinttypes>
#include <cstdlib>

std::unique_ptr<FrameLog> FrameLog::FromEnvironment() {
    const char* path = std::getenv("LAPVANE_FRAME_LOG");
    if (!path || !*path) return nullptr;
    std::FILE* file = std::fopen(path, "w");
    if (!file) return nullptr;
    // Fully buffered: a line per frame must not cost a write() per frame.
    std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    std::fprintf(file, "# lapvane frame log 1\n");
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::~FrameLog() { std::fclose(m_file); }

uint64_t FrameLog::NowUs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void FrameLog::Mark(const char* name, const FrameLogCounters& c) {
    std::fprintf(m_file, "# %s %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n", name, NowUs(), c.dataLoads,
                 c.packReads, c.unlocks);
    std::fflush(m_file);
}

void FrameLog::BeginFrame(const FrameLogCounters& counters) {
    m_startUs = NowUs();
    m_drawCallsAtStart = counters.drawCalls;
    m_presentedAtStart = counters.presentedFrames;
}

void FrameLog::EndFrame(const FrameLogCounters& c) {
    const uint64_t endUs = NowUs();
    std::fprintf(m_file,
                 "%" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 " %d %" PRIu64 " %" PRIu64 " %" PRIu64 " %" PRIu64 "\n",
                 ++m_frame, m_startUs, endUs, c.drawCalls - m_drawCallsAtStart, c.primitives, c.dataLoads,
                 c.packReads, c.unlocks, c.presentedFrames - m_presentedAtStart);
    // A reader may follow the file while the program runs (start-up
    // benchmarks stop it once the first frames are in).
    if (m_frame <= 4 || m_frame % 64 == 0) std::fflush(m_file);
}
