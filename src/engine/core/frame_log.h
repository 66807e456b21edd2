// A per-frame timing log for benchmarks, off unless the environment variable
// LAPVANE_FRAME_LOG names a file. It only writes that file: nothing the
// program shows, stores or logs changes when it is on.
//
// Lines starting with "#" mark a moment of start-up ("# <name> <value>");
// every other line is one frame:
//   <frame> <start_us> <end_us> <draw_calls> <primitives> <data_loads> <pack_reads> <unlocks> <presented>
// Times are microseconds of the system's monotonic clock (the clock a
// benchmark script reads with time.monotonic()); start is the moment the
// frame function is called, end the moment the render function (and so the
// buffer swap) returned. The counts after `primitives` are totals since the
// engine was made. A frame that drew exactly what the screen shows is not
// presented (0 in the last column); its draw calls are those of the frame on
// screen.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

// What the engine counts for the log.
struct FrameLogCounters {
    uint64_t drawCalls = 0;    // since construction
    int primitives = 0;        // since the last Render_Begin
    uint64_t dataLoads = 0;    // Data_Load calls
    uint64_t packReads = 0;    // Data_Load calls served from a pack
    uint64_t unlocks = 0;      // texture unlocks that sent pixels to the GL (a font atlas fill is one)
    uint64_t presentedFrames = 0;  // buffer swaps since construction
};

class FrameLog {
public:
    // Null unless LAPVANE_FRAME_LOG is set and its file can be created.
    static std::unique_ptr<FrameLog> FromEnvironment();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    // "# <name> <now_us>" followed by the counters.
    void Mark(const char* name, const FrameLogCounters& counters);
    void BeginFrame(const FrameLogCounters& counters);
    void EndFrame(const FrameLogCounters& counters);
    // Writes out what is buffered: the loop is about to rest, and a reader
    // waiting for the frames so far would otherwise wait for the next 64.
    void Flush() { std::fflush(m_file); }

    static uint64_t NowUs();

private:
    explicit FrameLog(std::FILE* file) : m_file(file) {}

    std::FILE* m_file;
    uint64_t m_frame = 0;
    uint64_t m_startUs = 0;
    uint64_t m_drawCallsAtStart = 0;
    uint64_t m_presentedAtStart = 0;
};
