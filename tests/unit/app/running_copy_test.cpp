// The line a running copy leaves in its lock file for a second copy: only a
// well-formed line names a window; anything else (an older copy's empty
// lock, a damaged file) names none, so nothing is sent to a wrong window.
#include "app/running_copy.h"

#include <gtest/gtest.h>

namespace {

TEST(RunningCopy, OnlyAWellFormedLineNamesAWindow) {
    EXPECT_EQ(0x600012ul, WindowOfLine(WindowLine(0x600012ul)));
    struct Case {
        const char* line;
        unsigned long window;
    } cases[] = {
        {"window 2097170\n", 2097170ul}, {"window 2097170", 2097170ul}, {"", 0},
        {"window \n", 0},                {"window 12ab\n", 0},          {"windows 12\n", 0},
        {"12\n", 0},                     {"window 0\n", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.window, WindowOfLine(c.line)) << c.line;
}

}  // namespace
