// The resource pack disappears or changes while the program runs (deleted,
// cut short by a copy in progress, overwritten with other bytes, put back).
// The engine opens the pack for every read, so each of these is met by the
// next load: it must fail with a log line or fall back to the disk, objects
// made earlier must go on working, and a restored pack must serve again.
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/qvx.h"
#include "helpers/qvxParticleSystem.h"
#include "helpers/qvxStringTable.h"
#include "platform/folders.h"
#include "resources/resource_manager.h"
#include "support/faults_support.h"

namespace {

constexpr const char* kPassword = "pack-faults-pw";

const char kScript[] =
    "StringTable \"strings\" { filename = \"text/strings.tbl\" }\n"
    "Particle \"burst\" { filename = \"fx/burst.psi\" }\n"
    "Resource \"blob\" { filename = \"data/blob.bin\" }\n";
const char kStrings[] = "[QVXSTRINGTABLE]\nstart = \"Start\"\n";

class PackFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // Relative resource names are resolved beside the executable.
        const std::string exe = platform::ExecutableFolder();
        ASSERT_FALSE(exe.empty());
        m_rel = "pack_faults_" + std::to_string(getpid()) + "/";
        m_abs = exe + m_rel;
        ASSERT_EQ(std::system(("rm -rf '" + m_abs + "' && mkdir -p '" + m_abs + "staging/scripts' '" + m_abs +
                               "staging/text' '" + m_abs + "staging/fx' '" + m_abs + "staging/data'")
                                  .c_str()),
                  0);
        faults::WriteFile(m_abs + "staging/scripts/main.res", kScript);
        faults::WriteFile(m_abs + "staging/text/strings.tbl", kStrings);
        faults::WriteFile(m_abs + "staging/fx/burst.psi", std::string(4, '\0') + std::string("\x78\0\0\0", 4));
        faults::WriteFile(m_abs + "staging/data/blob.bin", std::string(5000, 'b'));
        ASSERT_EQ(std::system(("cd '" + m_abs + "staging' && zip -q -X -9 -P " + kPassword + " ../game.pak " +
                               "scripts/main.res text/strings.tbl fx/burst.psi data/blob.bin")
                                  .c_str()),
                  0);
        m_pack = faults::ReadFile(PackPath());
        ASSERT_FALSE(m_pack.empty());

        m_engine = Engine_Acquire();
        m_engine->System_SetText(STATE_LOG_FILE, (m_abs + "engine.log").c_str());
        ASSERT_TRUE(m_engine->Pack_Attach((m_rel + "game.pak").c_str(), kPassword));
    }
    void TearDown() override {
        m_engine->Pack_DetachAll();
        m_engine->System_SetText(STATE_LOG_FILE, nullptr);
        m_engine->Engine_Release();
        std::system(("rm -rf '" + m_abs + "'").c_str());
    }

    std::string PackPath() const { return m_abs + "game.pak"; }
    std::string Log() const { return faults::ReadFile(m_abs + "engine.log"); }
    bool Loads(const char* name) {
        uint32_t size = 0;
        void* data = m_engine->Data_Load(name, &size);
        if (data) m_engine->Data_Free(data);
        return data != nullptr;
    }

    QVX* m_engine = nullptr;
    std::string m_rel, m_abs, m_pack;
};

TEST_F(PackFaults, ObjectsMadeBeforeThePackWentKeepWorking) {
    qvxResourceManager manager("scripts/main.res");
    qvxStringTable* strings = manager.GetStringTable("strings");
    ASSERT_NE(strings, nullptr);
    ASSERT_STREQ(strings->GetString("start"), "Start");
    qvxParticleSystem* burst = manager.GetParticleSystem("burst");
    ASSERT_NE(burst, nullptr);
    const int emission = burst->GetInfo().emission;
    auto* blob = static_cast<const char*>(manager.GetRawData("blob"));
    ASSERT_NE(blob, nullptr);

    ASSERT_EQ(unlink(PackPath().c_str()), 0);

    EXPECT_STREQ(strings->GetString("start"), "Start");
    EXPECT_EQ(burst->GetInfo().emission, emission);
    burst->FireAt(10.0f, 10.0f);
    burst->Update(0.5f);
    EXPECT_EQ(std::string(blob, 5000), std::string(5000, 'b'));
    // Objects made now find nothing and are empty, not broken.
    qvxStringTable* later = manager.GetStringTable("text/strings.tbl");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetString("start"), nullptr);
    EXPECT_EQ(manager.GetRawData("data/blob.bin"), nullptr);
}

TEST_F(PackFaults, ReadsFailCleanlyWhileThePackIsGoneOrDamagedAndResumeWhenItIsBack) {
    struct Case {
        const char* what;
        std::string bytes;   // what stands at the pack's path; empty: no file at all
    };
    std::string overwritten = m_pack;
    for (size_t i = 0; i < overwritten.size(); ++i) overwritten[i] = static_cast<char>(overwritten[i] ^ 0x5A);
    const Case cases[] = {
        {"deleted", ""},
        {"cut short by a copy in progress", m_pack.substr(0, m_pack.size() / 2)},
        {"only its directory missing", m_pack.substr(0, m_pack.size() - 30)},
        {"overwritten with other bytes", overwritten},
        {"replaced by an empty file", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Loads("scripts/main.res"));
        if (std::string(c.what) == "deleted") {
            ASSERT_EQ(unlink(PackPath().c_str()), 0);
        } else {
            faults::WriteFile(PackPath(), c.bytes);
        }
        const size_t logged = Log().size();
        EXPECT_FALSE(Loads("scripts/main.res"));
        EXPECT_FALSE(Loads("text/strings.tbl"));
        // A script that cannot be read is reported, and its manager is empty.
        qvxResourceManager manager("scripts/main.res");
        EXPECT_NE(Log().find("Script 'scripts/main.res' not found.", logged), std::string::npos);
        EXPECT_EQ(manager.FindDesc(RES_STRINGTABLE, "strings"), nullptr);

        faults::WriteFile(PackPath(), m_pack);
        EXPECT_TRUE(Loads("text/strings.tbl")) << "the restored pack serves again";
    }
}

}  // namespace
