// Formatted texts of any length: log lines name paths, resource names may be
// long, and nothing may be cut or overrun.
#include "base/text_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ThroughVaList(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

TEST(TextFormat, FormatsWholeTextsOfAnyLength) {
    const std::string path(5000, 'p');  // longer than any buffer on the stack
    EXPECT_EQ(FormatText("(EE) could not save %s (%s)", path.c_str(), "No space"),
              "(EE) could not save " + path + " (No space)");
    EXPECT_EQ(FormatText("%zu of %d", size_t{18000}, 18005), "18000 of 18005");
    EXPECT_EQ(FormatText("%s", ""), "");
    EXPECT_EQ(ThroughVaList("res/%s/%03d", "images", 7), "res/images/007");
    EXPECT_EQ(ThroughVaList("%s", path.c_str()), path);
    EXPECT_EQ(ThroughVaList(nullptr), "");
}

}  // namespace
