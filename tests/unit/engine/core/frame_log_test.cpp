// The benchmark frame log: absent unless asked for, and lines a benchmark
// script can parse (marks of start-up, one line per frame with the frame's
// own draw calls, the running totals and whether the frame was presented).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/frame_log.h"

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FrameLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lapvane-framelog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_path = m_dir + "/frames.log";
    }
    void TearDown() override {
        unsetenv("LAPVANE_FRAME_LOG");
        std::system(("rm -rf " + m_dir).c_str());
    }
    std::string m_dir, m_path;
};

TEST_F(FrameLogTest, OffUnlessTheVariableNamesAWritableFile) {
    unsetenv("LAPVANE_FRAME_LOG");
    EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
    setenv("LAPVANE_FRAME_LOG", "", 1);
    EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
    setenv("LAPVANE_FRAME_LOG", (m_dir + "/no/such/folder/frames.log").c_str(), 1);
    EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
}

TEST_F(FrameLogTest, MarksAndFramesWithPerFrameDrawCalls) {
    setenv("LAPVANE_FRAME_LOG", m_path.c_str(), 1);
    {
        std::unique_ptr<FrameLog> log = FrameLog::FromEnvironment();
        ASSERT_NE(log, nullptr);
        FrameLogCounters c;
        c.dataLoads = 44;
        c.packReads = 40;
        log->Mark("loop", c);
        c.drawCalls = 100;  // totals since the engine was made
        c.presentedFrames = 7;
        log->BeginFrame(c);
        c.drawCalls = 121;
        c.primitives = 192;
        c.unlocks = 12;
        c.presentedFrames = 8;
        log->EndFrame(c);
        log->BeginFrame(c);
        c.drawCalls = 142;  // the second frame drew what the screen showed: not presented
        log->EndFrame(c);
    }
    std::vector<std::string> lines = Lines(m_path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "# lapvane frame log 1");

    std::istringstream mark(lines[1]);
    std::string hash, name;
    unsigned long long at = 0, loads = 0, reads = 0, unlocks = 0;
    mark >> hash >> name >> at >> loads >> reads >> unlocks;
    EXPECT_EQ(name, "loop");
    EXPECT_GT(at, 0u);
    EXPECT_EQ(loads, 44u);
    EXPECT_EQ(reads, 40u);

    unsigned long long previousStart = 0;
    for (int i = 0; i < 2; ++i) {
        std::istringstream frame(lines[2 + i]);
        unsigned long long index = 0, start = 0, end = 0, draws = 0, prims = 0, presented = 9;
        frame >> index >> start >> end >> draws >> prims >> loads >> reads >> unlocks >> presented;
        ASSERT_FALSE(frame.fail()) << lines[2 + i];
        EXPECT_EQ(presented, i == 0 ? 1u : 0u);
        EXPECT_EQ(index, static_cast<unsigned long long>(i + 1));
        EXPECT_GE(end, start);
        EXPECT_GE(start, previousStart);
        previousStart = start;
        EXPECT_EQ(draws, 21u);  // the frame's own, not the running total
        EXPECT_EQ(prims, 192u);
        EXPECT_EQ(loads, 44u);
        EXPECT_EQ(unlocks, 12u);
    }
}

}  // namespace
