// Inputs the fuzz targets found trouble with (tests/fuzz/regressions/NAME/),
// replayed in the normal build the way their target reads them, each with
// the behaviour its fix gave.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/texture_decode.h"
#include "helpers/qvxDistortionMesh.h"
#include "resources/resource_manager.h"
#include "support/fake_engine.h"

namespace {

std::string Regression(const std::string& relative) {
    std::ifstream in(std::string(LAPVANE_SOURCE_DIR) + "/tests/fuzz/regressions/" + relative, std::ios::binary);
    EXPECT_TRUE(in.good()) << relative;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The files of one script_fuzz input: split at zero bytes into the script,
// an includable script, a font, a string table and a particle file.
void ServeScriptInput(FakeEngine& engine, const std::string& input) {
    static const char* const kFiles[] = {"main.res", "a.res", "a.fnt", "a.tbl", "a.psi"};
    size_t start = 0;
    for (int part = 0; part < 5; ++part) {
        size_t end = part < 4 ? input.find('\0', start) : std::string::npos;
        engine.files[kFiles[part]] = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    engine.textureSizes["a.png"] = {64, 64};
}

// "mesh = `4, 888..." reads as 0 columns and 2147483647 rows: a mesh without
// nodes whose texture rectangle and clearing walked every empty row, a hang
// of minutes at load.
TEST(FuzzRegressions, ADistortionMeshWithoutColumnsLoadsAtOnceAndDrawsNothing) {
    FakeEngine engine;
    engine.Install();
    ServeScriptInput(engine, Regression("script/distortion_mesh_without_columns"));
    qvxResourceManager manager("main.res");
    manager.LoadGroup(0);
    qvxDistortionMesh* mesh = manager.GetDistortionMesh("mesh");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetColumns(), 0);
    mesh->Render(0, 0);
    EXPECT_TRUE(engine.quads.empty());

    // The same shape made directly, in both directions.
    for (const auto& size : {std::pair<int, int>{0, 2147483647}, {2147483647, 0}}) {
        qvxDistortionMesh direct(size.first, size.second);
        direct.SetTextureRect(0, 0, 64, 64);
        direct.Clear(0xFFFFFFFFu, 0.5f);
        direct.Render(0, 0);
        EXPECT_EQ(direct.GetZ(0, 0), 0.0f) << "a mesh without nodes has no node to read";
    }
    EXPECT_TRUE(engine.quads.empty());
}

// A damaged BMP header (absurd header size, planes and bit count) that SDL
// reads into a surface it cannot blit: the decoder must refuse it, not crash.
TEST(FuzzRegressions, ABmpSdlCannotBlitIsRefused) {
    std::string input = Regression("image/bmp_without_palette_colours");
    ASSERT_FALSE(input.empty());
    DecodedImage image;
    EXPECT_FALSE(DecodeTextureImage(input.data(), static_cast<uint32_t>(input.size()), true, 0, image));
}

}  // namespace
