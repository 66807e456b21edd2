// Shared set-up of the panel tests: a fake engine installed for the test, a
// session attached to the shared session data, and the shared dialogs and
// tooltips torn down before the fake engine goes away.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/panels/notches_tooltip.h"
#include "app/widgets/comments.h"
#include "app/widgets/dialog_confirmation.h"
#include "app/widgets/tooltip.h"
#include "engine/core/texture_list.h"
#include "helpers/vertex_color.h"
#include "session/profile_data.h"
#include "support/app_singletons.h"
#include "support/fake_engine.h"
#include "support/pack_scripts.h"
#include "support/temp_files.h"

// A whole file from disk ("" when it cannot be read), for serving real
// fonts through the fake engine.
// One textured quad as the code under test drew it.
struct DrawnQuad {
    float centerX, centerY;  // middle of the quad
    float width, height;     // on screen
    float texX;              // left texture coordinate, 0..1
    uint32_t argb;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        CProfileData::Instance()->Attach(&session);
    }

    // The panel under test must be gone before this runs.
    void TearDown() override { DestroyAppSingletons(); }

    void AddSolve(float time, int flag = FLAG_NONE) {
        Notch notch;
        notch.time = time;
        notch.flag = flag;
        notch.scramble = "R U";
        session.notches.push_back(notch);
    }
    void Recalculate() { CProfileData::Instance()->Recalculate(); }

    // Serves one of the pack's own resource scripts (see pack_scripts.h).
    void ServePackScript(const std::string& name) { ::ServePackScript(engine, name); }

    // Quads drawn with the texture loaded from `file`, in drawing order.
    std::vector<DrawnQuad> QuadsOf(const std::string& file) const {
        std::vector<DrawnQuad> found;
        for (const Quad& quad : engine.quads) {
            if (!quad.tex || quad.tex->name != file) continue;
            found.push_back({(quad.v[0].x + quad.v[2].x) / 2.0f, (quad.v[0].y + quad.v[2].y) / 2.0f,
                             quad.v[1].x - quad.v[0].x, quad.v[2].y - quad.v[1].y, quad.v[0].tx,
                             VertexColorToArgb(quad.v[0].col)});
        }
        return found;
    }

    // Lines drawn in one colour.
    std::vector<FakeEngine::Line> LinesOf(uint32_t color) const {
        std::vector<FakeEngine::Line> found;
        for (const FakeEngine::Line& line : engine.lines) {
            if (line.color == color) found.push_back(line);
        }
        return found;
    }

    FakeEngine engine;
    PuzzleSession session;
};
