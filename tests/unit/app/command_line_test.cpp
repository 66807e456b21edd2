#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The options a text names, "--import" written as such or, in roff, as "\-\-import".
std::set<std::string> OptionsNamedIn(std::string text) {
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> options;
    const std::regex option(R"(--[a-z]+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

// The installed manual page documents exactly the options --help lists.
TEST(CommandLineUsage, ManualPageNamesTheOptionsOfHelp) {
    std::ifstream page(LAPVANE_SOURCE_DIR "/packaging/lapvane.1");
    ASSERT_TRUE(page) << "packaging/lapvane.1";
    std::stringstream text;
    text << page.rdbuf();
    const std::set<std::string> inUsage = OptionsNamedIn(kUsage);
    EXPECT_TRUE(inUsage.count("--version"));
    EXPECT_EQ(OptionsNamedIn(text.str()), inUsage);
}

}  // namespace
