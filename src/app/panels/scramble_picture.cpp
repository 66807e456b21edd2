/*
 * Keeps the PuzzlePicture for the current puzzle and scramble, and draws it with the engine's
 * untextured triangles and quads. Follow rebuilds the picture only when either input changes, and
 * logs an unreadable text once per change. Place fits the picture into a box, centred; for cube
 * nets it uses PixelScale to snap the unit and the corner to window pixels. Render uses Place and
 * gives up each cube cell's right and bottom edges to a gap of whole pixels.
 */
#include "app/panels/scramble_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/qvx.h"
#include "helpers/vertex_color.h"
#include "puzzles/catalogue.h"

namespace {

// Between a cube's stickers: a tenth of a cell, at least one window pixel.
constexpr float kCellGap = 0.1f;
constexpr float kZ = 0.5f;

Vertex MakeVertex(float x, float y, uint32_t colour) {
    Vertex v{};
    v.x = x;
    v.y = y;
    v.z = kZ;
    v.col = colour;
    return v;
}

}  // namespace

CScramblePicture::CScramblePicture(Log log) : m_engine(Engine_Acquire()), m_log(std::move(log)) {}

CScramblePicture::~CScramblePicture() { m_engine->Engine_Release(); }

void CScramblePicture::Follow(int puzzle, const std::string& scramble) {
    // m_puzzle starts at -1, so the first call with any other index lays out a picture.
    if (puzzle == m_puzzle && scramble == m_scramble) return;
    m_puzzle = puzzle;
    m_scramble = scramble;
    m_outcome = MakePuzzlePicture(puzzle, scramble, &m_picture);
    if (m_outcome == PICTURE_UNREADABLE && m_log)
        m_log("(WW) Scramble picture: the " + std::string(kPuzzleShortNames[ClampPuzzleIndex(puzzle)]) +
              " scramble \"" + scramble + "\" has a move the picture cannot follow; no picture");
}

float CScramblePicture::PixelScale() const {
    const int percent = m_engine->System_GetNumber(STATE_PIXEL_SCALE);
    // The setting is a percent: 150 means 1.5 window pixels per screen pixel; zero or a negative
    // value falls back to 1.
    return percent > 0 ? static_cast<float>(percent) / 100.0f : 1.0f;
}

CScramblePicture::Placement CScramblePicture::Place(float x, float y, float width, float height) const {
    Placement place;
    // With no picture, or a picture of zero size, the unit stays 0, which Render takes as nothing
    // to draw.
    if (!HasPicture() || m_picture.width <= 0.0f || m_picture.height <= 0.0f) return place;
    place.unit = std::min(width / m_picture.width, height / m_picture.height);
    const float scale = PixelScale();
    // Example: a 130 x 100 box and a 12 x 9 net give a unit of 10.83. At scale 1.5 that is 16.25
    // window pixels, floored to 16, so the unit becomes 10.667. The net is 128 wide, and x is
    // offset by 1, which rounds to 2 window pixels (1.333).
    if (m_picture.cells) place.unit = std::floor(place.unit * scale) / scale;
    place.x = x + (width - m_picture.width * place.unit) / 2.0f;
    place.y = y + (height - m_picture.height * place.unit) / 2.0f;
    if (m_picture.cells) {
        place.x = std::round(place.x * scale) / scale;
        place.y = std::round(place.y * scale) / scale;
    }
    return place;
}

void CScramblePicture::Render(float x, float y, float width, float height) {
    const Placement place = Place(x, y, width, height);
    if (place.unit <= 0.0f) return;
    const float scale = PixelScale();
    // A cell gives up its right and bottom edges to the gap, a whole number
    // of window pixels, so that every edge lies on a pixel's border.
    const float gap = m_picture.cells ? std::max(1.0f, std::round(place.unit * scale * kCellGap)) / scale : 0.0f;
    for (const PicturePolygon& polygon : m_picture.polygons) {
        const uint32_t colour = ArgbToVertexColor(polygon.argb);
        Vertex v[5];
        float cx = 0.0f, cy = 0.0f;
        for (int i = 0; i < polygon.count; ++i) {
            cx += polygon.x[i];
            cy += polygon.y[i];
        }
        cx /= static_cast<float>(polygon.count);
        cy /= static_cast<float>(polygon.count);
        for (int i = 0; i < polygon.count; ++i) {
            float px = place.x + polygon.x[i] * place.unit, py = place.y + polygon.y[i] * place.unit;
            // Only corners right of or below the centre move, which for a cell means its right and
            // bottom edges; with a gap of 0 nothing moves.
            if (polygon.x[i] > cx) px -= gap;
            if (polygon.y[i] > cy) py -= gap;
            v[i] = MakeVertex(px, py, colour);
        }
        // Three corners make one triangle; four make a quad; five add the triangle (0, 3, 4) to
        // the quad, a fan that covers a convex pentagon.
        if (polygon.count == 3) {
            Triple triple{nullptr, {v[0], v[1], v[2]}, BLEND_DEFAULT};
            m_engine->Render_Triangle(&triple);
            continue;
        }
        Quad quad{nullptr, {v[0], v[1], v[2], v[3]}, BLEND_DEFAULT};
        m_engine->Render_Quad(&quad);
        if (polygon.count == 5) {
            Triple rest{nullptr, {v[0], v[3], v[4]}, BLEND_DEFAULT};
            m_engine->Render_Triangle(&rest);
        }
    }
}
