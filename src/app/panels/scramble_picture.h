// CScramblePicture: the scrambled puzzle drawn beside its scramble, so that a
// misapplied scramble is caught before the solve.
//
// The owner names the puzzle and the scramble text every frame it wants the
// picture (Follow); the picture is laid out again only when either changed.
// Render fits it into a box, centred, and draws it with untextured polygons,
// which stay sharp at any window scale. A text the puzzle's model cannot read
// shows no picture and is logged once.
#pragma once

#include <functional>
#include <string>

#include "app/panels/puzzle_picture.h"

class QVX;

class CScramblePicture {
public:
    using Log = std::function<void(const std::string&)>;

    explicit CScramblePicture(Log log);
    ~CScramblePicture();
    CScramblePicture(const CScramblePicture&) = delete;
    CScramblePicture& operator=(const CScramblePicture&) = delete;

    void Follow(int puzzle, const std::string& scramble);
    bool HasPicture() const { return m_outcome == PICTURE_DRAWN; }
    const PuzzlePicture& GetPicture() const { return m_picture; }

    // Where the picture goes in a box: its top-left corner and the length of
    // one of its units, in screen pixels. A cube net's cell is a whole number
    // of window pixels, and its corner sits on a window pixel.
    struct Placement {
        float x = 0.0f, y = 0.0f, unit = 0.0f;
    };
    Placement Place(float x, float y, float width, float height) const;
    void Render(float x, float y, float width, float height);

private:
    float PixelScale() const;

    QVX* m_engine;
    Log m_log;
    int m_puzzle = -1;
    std::string m_scramble;
    PictureOutcome m_outcome = PICTURE_NONE;
    PuzzlePicture m_picture;
};
