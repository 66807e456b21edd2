// CCardFrame: a card image drawn at any size in nine pieces: its corners as
// they are, its edges stretched along their length and its middle both
// ways, so that rounded corners and a border keep their shape on a card
// larger or smaller than the image.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class qvxSprite;

class CCardFrame {
public:
    // `card`: the whole card image (not owned, only copied); null draws
    // nothing. `edge`: pixels of each corner, across and down; an image
    // less than two edges wide or high draws nothing either.
    CCardFrame(const qvxSprite* card, float edge);
    ~CCardFrame();
    CCardFrame(const CCardFrame&) = delete;
    CCardFrame& operator=(const CCardFrame&) = delete;

    void SetColor(uint32_t argb);
    // The card over (x, y) to (x + width, y + height); a size below two
    // edges is drawn at two edges.
    void Render(float x, float y, float width, float height);

private:
    float m_edge;
    std::array<std::unique_ptr<qvxSprite>, 9> m_pieces;  // rows top to bottom, each left to right
};
