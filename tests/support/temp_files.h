// A temporary folder that removes itself, and whole-file reads and writes:
// what tests that touch real files share.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

// A folder of its own under /tmp for one test, removed with all it holds when the object goes;
// copying is deleted so that exactly one object removes it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp writes the unique suffix over the six X in place, so the pattern has to be a
        // writable local array.
        char pattern[] = "/tmp/lapvane-test-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // On failure the test is marked failed and the path stays empty, and the destructor then
        // removes nothing.
        m_path = made ? made : "";
    }
    ~TempFolder() {
        if (m_path.empty()) return;
        std::error_code ignored;
        // Whatever a test did to the modes, the folder must go.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        // Each entry gets owner read, write and execute added; the error_code overloads keep a
        // failure from throwing out of the destructor.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Binary mode gives the bytes back unchanged; a file that cannot be opened reads as an empty
// string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Any earlier content is truncated first.
inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
