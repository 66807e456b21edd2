/*
 * Checks how qvxResourceManager builds bitmap fonts, particle systems, distortion meshes and
 * string tables from a script held in a FakeEngine's file map. SetUp fills the fake engine with
 * the script, the font description, texture sizes, a particle file and two string tables, and only
 * then makes the manager, whose constructor parses the script and logs its diagnostics. Each test
 * requests objects by name and checks the values they received, some of them inherited from a base
 * resource. It also checks that repeated requests give the same pointer, that kinds are kept in
 * separate lists, and how groups and the manager's destruction free objects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/texture_list.h"
#include "helpers/qvxDistortionMesh.h"
#include "helpers/qvxFont.h"
#include "helpers/qvxParticleSystem.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxStringTable.h"
#include "resources/resource_manager.h"
#include "support/fake_engine.h"

namespace {

// fntBig and disFlat inherit from fntSmall and disWave, fntOdd carries two parameters a bitmap
// font rejects, parLost names a file and a sprite that do not exist, and disBare has neither mesh
// nor texture. Lines beginning with ';' are comments.
const char kScript[] = R"(
; bitmap fonts, particles, meshes and string tables of one screen
Font fntSmall
{
    filename = "fonts/small.fnt"
    mipmap = true
    color = FF102030
    zorder = 0.25
    blendmode = COLORADD
    scale = 2
    proportion = 0.5
    rotation = 0.1
    tracking = 3
    spacing = 1.5
}
Font fntBig : fntSmall
{
    scale = 4
    resgroup = 2
}
Font fntOdd
{
    filename = "fonts/small.fnt"
    size = 12
    wrapping = false
}
Texture texWave
{
    filename = "fx/wave.png"
}
Sprite sprSpark
{
    texture = texWave
    rect = 0, 0, 8, 8
    hotspot = 4, 4
}
Particle parSparks
{
    filename = "fx/sparks.psi"
    sprite = sprSpark
}
Particle parLost
{
    filename = "fx/none.psi"
    sprite = sprNowhere
}
Distortion disWave
{
    texture = texWave
    rect = 0, 0, 64, 32
    mesh = 3, 2
    blendmode = COLORADD
    color = C0FF0000
    zorder = 0.75
    resgroup = 3
}
Distortion disFlat : disWave
{
    mesh = 5, 5
}
Distortion disBare
{
    rect = 0, 0, 10, 10
}
StringTable strMenu
{
    filename = "texts/menu.tbl"
}
)";

// A one-glyph bitmap font; its image is found as fonts/small.png, beside the .fnt file.
const char kFont[] =
    "[QVXFONT]\n"
    "Bitmap = small.png\n"
    "Char = \"A\", 0, 0, 10, 16, 1, 2\n";

class ResourceKindsTest : public ::testing::Test {
protected:
    // Every file goes in before the manager exists, because parsing, and the logging the
    // FreeType-parameter test checks, happen while the manager is being constructed.
    void SetUp() override {
        engine.Install();
        engine.files["res/test"] = kScript;
        engine.files["fonts/small.fnt"] = kFont;
        engine.textureSizes["fonts/small.png"] = {64, 64};
        engine.textureSizes["fx/wave.png"] = {128, 64};
        // 128 zero bytes; only byte 4 is set, and the particle test reads it back as emission 50.
        std::string info(128, '\0');
        info[4] = 50;  // emission 50 per second
        engine.files["fx/sparks.psi"] = info;
        engine.files["texts/menu.tbl"] = "[QVXSTRINGTABLE]\nstart = \"Start\"\n";
        engine.files["texts/other.tbl"] = "[QVXSTRINGTABLE]\nquit = \"Quit\"\n";
        manager = std::make_unique<qvxResourceManager>("res/test");
    }

    // Frees every object the manager made while the fake engine still holds its records.
    void TearDown() override { manager.reset(); }

    // Matches a substring, so a message can be found without its script name and line prefix.
    bool Logged(const std::string& part) const {
        for (const std::string& line : engine.log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    FakeEngine engine;
    std::unique_ptr<qvxResourceManager> manager;
};

TEST_F(ResourceKindsTest, FontTakesItsParameters) {
    qvxFont* font = manager->GetFont("fntSmall");
    ASSERT_NE(font, nullptr);
    // Repeated requests return the object made on the first one.
    EXPECT_EQ(manager->GetFont("fntSmall"), font);
    ASSERT_NE(font->GetSprite('A'), nullptr);
    EXPECT_EQ(font->GetSprite('A')->GetTexture()->name, "fonts/small.png");
    EXPECT_EQ(font->GetColor(), 0xFF102030u);
    // The glyph sprites carry the font's colour, z order and blend mode on every vertex.
    EXPECT_EQ(font->GetSprite('A')->GetColor(2), 0xFF102030u);
    EXPECT_FLOAT_EQ(font->GetSprite('A')->GetZ(1), 0.25f);
    // COLORADD is added to the default alpha blending, not put in its place.
    EXPECT_EQ(font->GetSprite('A')->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
    EXPECT_FLOAT_EQ(font->GetScale(), 2);
    EXPECT_FLOAT_EQ(font->GetProportion(), 0.5f);
    EXPECT_FLOAT_EQ(font->GetRotation(), 0.1f);
    EXPECT_FLOAT_EQ(font->GetTracking(), 3);
    EXPECT_FLOAT_EQ(font->GetSpacing(), 1.5f);

    // fntBig copies every value of fntSmall, overrides scale with 4 and still gets its own object.
    qvxFont* big = manager->GetFont("fntBig");
    ASSERT_NE(big, nullptr);
    EXPECT_NE(big, font) << "a derived resource has its own object";
    EXPECT_FLOAT_EQ(big->GetScale(), 4);
    EXPECT_EQ(big->GetColor(), 0xFF102030u) << "inherited from the base";
    EXPECT_FLOAT_EQ(big->GetTracking(), 3);
}

TEST_F(ResourceKindsTest, FontRefusesTheFreeTypeOnlyParameters) {
    // Both messages were logged during construction; fntOdd is still made, with scale 1 and white.
    EXPECT_TRUE(Logged("Unsupported resource parameter 'size'"));
    EXPECT_TRUE(Logged("Unsupported resource parameter 'wrapping'"));
    qvxFont* odd = manager->GetFont("fntOdd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FLOAT_EQ(odd->GetScale(), 1);
    EXPECT_EQ(odd->GetColor(), 0xFFFFFFFFu);
}

// A second manager parses the same script once the .fnt file has been erased; it still makes the
// font, but the font has no glyphs.
TEST_F(ResourceKindsTest, FontWithoutDescriptionIsAnEmptyFont) {
    engine.files.erase("fonts/small.fnt");
    qvxResourceManager other("res/test");
    qvxFont* font = other.GetFont("fntSmall");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetSprite('A'), nullptr);
}

TEST_F(ResourceKindsTest, ParticleSystemDrawsWithTheManagersSprite) {
    qvxParticleSystem* system = manager->GetParticleSystem("parSparks");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(manager->GetParticleSystem("parSparks"), system);
    EXPECT_EQ(manager->GetParticleSystemF("par%s", "Sparks"), system);
    // The system draws with the very sprite object the manager hands out for sprSpark.
    EXPECT_EQ(system->GetInfo().sprite, manager->GetSprite("sprSpark"));
    EXPECT_EQ(system->GetInfo().emission, 50);
    // The system starts stopped.
    EXPECT_EQ(system->GetAge(), qvxParticleSystem::kStopped) << "made stopped";

    // A missing .psi file and an unknown sprite still give a system, with a null sprite and zero
    // emission.
    qvxParticleSystem* lost = manager->GetParticleSystem("parLost");
    ASSERT_NE(lost, nullptr) << "a missing file and sprite still give a system";
    EXPECT_EQ(lost->GetInfo().sprite, nullptr);
    EXPECT_EQ(lost->GetInfo().emission, 0);
}

TEST_F(ResourceKindsTest, DistortionMeshTakesItsParameters) {
    qvxDistortionMesh* mesh = manager->GetDistortionMesh("disWave");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(manager->GetDistortionMesh("disWave"), mesh);
    // "mesh = 3, 2" gives 3 columns and 2 rows of grid points, so Render draws 2 x 1 = 2 cells,
    // which is why 2 quads are expected.
    EXPECT_EQ(mesh->GetColumns(), 3);
    EXPECT_EQ(mesh->GetRows(), 2);
    EXPECT_EQ(mesh->GetTexture(), manager->GetTexture("texWave"));
    EXPECT_EQ(mesh->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
    EXPECT_EQ(mesh->GetColor(2, 1), 0xC0FF0000u);
    EXPECT_FLOAT_EQ(mesh->GetZ(0, 0), 0.75f);
    mesh->Render(10, 20);
    ASSERT_EQ(engine.quads.size(), 2u);
    // Cells of 32 x 32 over the 128 x 64 texture.
    EXPECT_FLOAT_EQ(engine.quads[1].v[2].x, 74);
    EXPECT_FLOAT_EQ(engine.quads[1].v[2].y, 52);
    EXPECT_FLOAT_EQ(engine.quads[1].v[2].tx, 0.5f);
    EXPECT_FLOAT_EQ(engine.quads[1].v[2].ty, 0.5f);

    // disFlat inherits the colour and resizes the grid to 5 x 5, so its corner point (4, 4) exists
    // and carries the colour.
    qvxDistortionMesh* flat = manager->GetDistortionMesh("disFlat");
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetColumns(), 5);
    EXPECT_EQ(flat->GetColor(4, 4), 0xC0FF0000u) << "inherited colour";
}

// With no mesh line the column count is 0 and Render emits no quads; with no texture line the
// texture is null.
TEST_F(ResourceKindsTest, MeshWithoutMeshParameterDrawsNothing) {
    qvxDistortionMesh* bare = manager->GetDistortionMesh("disBare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetColumns(), 0);
    EXPECT_EQ(bare->GetRows(), 2);
    EXPECT_EQ(bare->GetTexture(), nullptr);
    bare->Render(0, 0);
    EXPECT_TRUE(engine.quads.empty());
}

// A table can be named by its script name or by a file name. An undeclared file name is registered
// on the first request, so erasing the file afterwards changes nothing. A missing file still
// registers an empty table under that name.
TEST_F(ResourceKindsTest, StringTablesByNameOrFileName) {
    qvxStringTable* menu = manager->GetStringTable("strMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_STREQ(menu->GetString("start"), "Start");
    EXPECT_EQ(manager->GetStringTable("strMenu"), menu);

    qvxStringTable* other = manager->GetStringTable("texts/other.tbl");
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(other->GetString("quit"), "Quit");
    engine.files.erase("texts/other.tbl");
    EXPECT_EQ(manager->GetStringTable("texts/other.tbl"), other) << "registered at the first request";

    qvxStringTable* missing = manager->GetStringTable("texts/none.tbl");
    ASSERT_NE(missing, nullptr) << "a missing file still registers an empty table";
    EXPECT_EQ(missing->Count(), 0u);
    EXPECT_EQ(manager->GetStringTable("texts/none.tbl"), missing);
}

// Each kind has its own list, so a name declared as one kind is null for another, and a null name
// gives null.
TEST_F(ResourceKindsTest, UnknownNamesAndOtherKindsGiveNull) {
    EXPECT_EQ(manager->GetFont("fntNowhere"), nullptr);
    EXPECT_EQ(manager->GetFont("sprSpark"), nullptr) << "lists are separate";
    EXPECT_EQ(manager->GetParticleSystem("disWave"), nullptr);
    EXPECT_EQ(manager->GetDistortionMesh("parSparks"), nullptr);
    EXPECT_EQ(manager->GetFont(nullptr), nullptr);
}

// FreeGroup(2) destroys only fntBig, and its glyph texture with it. fntSmall and disWave keep
// their pointers. A new request for fntBig builds a fresh object from the script with scale 4
// again.
TEST_F(ResourceKindsTest, FreeGroupMakesNewObjectsOfThatGroupOnly) {
    qvxFont* big = manager->GetFont("fntBig");          // group 2
    qvxFont* small = manager->GetFont("fntSmall");      // group 0
    qvxDistortionMesh* wave = manager->GetDistortionMesh("disWave");  // group 3
    ASSERT_NE(big, nullptr);
    ASSERT_NE(wave, nullptr);
    size_t textures = engine.liveTextures().size();
    manager->FreeGroup(2);
    EXPECT_EQ(engine.liveTextures().size(), textures - 1) << "the font's glyph image goes with it";
    EXPECT_EQ(manager->GetFont("fntSmall"), small);
    qvxFont* again = manager->GetFont("fntBig");
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->GetScale(), 4);
    EXPECT_EQ(manager->GetDistortionMesh("disWave"), wave);
}

// LoadGroup creates the group's objects ahead of any request and reports success.
TEST_F(ResourceKindsTest, LoadGroupCreatesThisKindsObjects) {
    EXPECT_TRUE(manager->LoadGroup(3));
    qvxDistortionMesh* wave = manager->GetDistortionMesh("disWave");
    EXPECT_NE(wave, nullptr);
}

// The manager holds one engine reference from construction, and each made object adds more.
// Destroying the manager drops them all, its own one included, and no texture stays loaded.
TEST_F(ResourceKindsTest, ManagerFreesEverythingItMade) {
    int before = Engine_ReferenceCount();
    manager->GetFont("fntSmall");
    manager->GetFont("fntBig");
    manager->GetParticleSystem("parSparks");
    manager->GetDistortionMesh("disWave");
    manager->GetStringTable("strMenu");
    manager->GetStringTable("texts/other.tbl");
    EXPECT_GT(Engine_ReferenceCount(), before);
    manager.reset();
    EXPECT_EQ(Engine_ReferenceCount(), before - 1) << "only the manager's own reference was there before";
    EXPECT_TRUE(engine.liveTextures().empty());
}

}  // namespace
