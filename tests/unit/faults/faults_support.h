// Pieces shared by the fault-injection tests: a temporary folder and whole-
// file reads and writes.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace faults {

// Creates a uniquely named folder under /tmp on construction, and removes it with everything
// inside on destruction.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp fills in the six X characters in place, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/lapvane-faults-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        // When mkdtemp fails, the test is marked failed but goes on with an empty path.
        m_path = made ? made : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        // Whatever a test did to the modes, the folder must go.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        // The folder's own permissions are reset first so it can be listed; each entry then gets
        // the owner bits added, so remove_all can enter and delete what a test locked down.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // Copying is deleted so only one object ever removes a given folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The names in `folder`, sorted.
inline std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // The directory iterator gives no fixed order, hence the sort; a folder that does not exist
    // throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace faults
