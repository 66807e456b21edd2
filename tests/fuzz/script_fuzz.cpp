// Resource scripts on arbitrary bytes: the grammar, includes, every kind's
// block parser, and the objects made from the descriptors (animations played
// at the script's rate, and a button's hit mask at its sizes). One input carries
// up to five files separated by zero bytes (the script reader stops at a zero
// anyway): the script "main.res", an includable "a.res", a bitmap font
// description "a.fnt", a string table "a.tbl" and a particle file "a.psi".
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/widgets/gui_button.h"
#include "fuzz_support.h"
#include "helpers/qvxAnimation.h"
#include "helpers/qvxDistortionMesh.h"
#include "helpers/qvxFont.h"
#include "helpers/qvxParticleSystem.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxStringTable.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "resources/resource_manager.h"

namespace {

// The words of the script that could be resource names, at most `limit`.
std::vector<std::string> Words(const std::string& text, size_t limit) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
            if (words.size() == limit) return words;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Uses every object the manager hands out under `name`.
void UseEverything(qvxResourceManager& manager, const std::string& name) {
    const char* n = name.c_str();
    manager.GetTexture(n);
    manager.GetEffect(n);
    manager.GetStream(n);
    manager.GetRawData(n);
    if (qvxSprite* sprite = manager.GetSprite(n)) {
        sprite->RenderAt(10.0f, 20.0f);
        sprite->RenderTransformed(100.0f, 100.0f, 0.5f, 2.0f);
    }
    if (qvxAnimation* animation = manager.GetAnimation(n)) {
        // The script's frames, rate and mode drive the playback: frame times
        // of a long stall, an ordinary frame and none at all.
        animation->Play();
        for (float dt : {0.1f, 1.0f / 60.0f, 0.0f, 0.2f, 5.0f}) animation->Update(dt);
        animation->RenderAt(0.0f, 0.0f);
        // A button built on it takes its hit mask from the script's sizes.
        CGUIButton button(1, animation, nullptr, "OK");
        button.BuildHitMask();
        button.HitTest(5.0f, 5.0f);
    }
    if (qvxFont* font = manager.GetFont(n)) font->RenderText(0.0f, 0.0f, ALIGN_CENTER, "12:34.56?");
    if (qvxFontX* fontx = manager.GetFontX(n)) fontx->GetTextWidth("Ab", false);
    if (qvxParticleSystem* particles = manager.GetParticleSystem(n)) {
        particles->FireAt(10.0f, 10.0f);
        for (int i = 0; i < 3; ++i) particles->Update(0.1f);
        particles->Render();
    }
    if (qvxDistortionMesh* mesh = manager.GetDistortionMesh(n)) mesh->Render(0.0f, 0.0f);
    if (manager.FindDesc(RES_STRINGTABLE, n)) manager.GetStringTable(n)->GetString("start");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InstalledEngine engine;
    static const char* const kFiles[] = {"main.res", "a.res", "a.fnt", "a.tbl", "a.psi"};
    const std::vector<std::string> parts = fuzz::Split(data, size, '\0', 5);
    for (size_t i = 0; i < parts.size(); ++i) engine.files[kFiles[i]] = parts[i];
    engine.files["a.wav"] = "RIFF";
    engine.textureSizes["a.png"] = {64, 64};
    engine.textureSizes["b.png"] = {100, 30};

    qvxResourceManager manager("main.res");
    manager.LoadGroup(0);
    for (const std::string& word : Words(parts[0], 48)) UseEverything(manager, word);
    manager.FreeGroup(0);
    manager.LoadGroup(1);
    manager.ReplaceScript("a.res");
    manager.LoadGroup(0);
    return 0;
}
