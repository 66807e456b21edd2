// Shared by the tooltip and dialog tests: a fake engine that serves small
// resource scripts, a real FreeType font file and textures, plus helpers that
// read back what was drawn.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/vertex_color.h"
#include "session/profile_data.h"
#include "support/fake_engine.h"

// A font that Debian's fonts-dejavu-core installs (scripts/setup.sh).
constexpr const char* kTestFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        std::ifstream in(kTestFontPath, std::ios::binary);
        ASSERT_TRUE(in) << "missing " << kTestFontPath;
        std::ostringstream bytes;
        bytes << in.rdbuf();
        engine.files["font.ttf"] = bytes.str();
        CProfileData::DestroyInstance();
    }
    void TearDown() override { CProfileData::DestroyInstance(); }

    // The box covering the drawn quads whose first corner has colour `argb`,
    // from index `from` on.
    struct Drawn {
        int count = 0;
        float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
        float CentreX() const { return (x1 + x2) / 2; }
        float CentreY() const { return (y1 + y2) / 2; }
    };
    Drawn QuadsOfColor(uint32_t argb, size_t from = 0) const {
        Drawn d;
        for (size_t i = from; i < engine.quads.size(); ++i) {
            const Quad& q = engine.quads[i];
            if (VertexColorToArgb(q.v[0].col) != argb) continue;
            ++d.count;
            for (const Vertex& v : q.v) {
                d.x1 = std::min(d.x1, v.x);
                d.y1 = std::min(d.y1, v.y);
                d.x2 = std::max(d.x2, v.x);
                d.y2 = std::max(d.y2, v.y);
            }
        }
        return d;
    }
    // Whether every corner of quad `index` has colour `argb`.
    bool AllCorners(size_t index, uint32_t argb) const {
        for (const Vertex& v : engine.quads.at(index).v) {
            if (VertexColorToArgb(v.col) != argb) return false;
        }
        return true;
    }

    FakeEngine engine;
};
