/*
 * Cuts copies of the card sprite into nine texture rectangles, then draws them between four x
 * stops and four y stops, so the corners keep their edge size while the edges and the middle
 * stretch.
 */
#include "app/widgets/card_frame.h"

#include <algorithm>

#include "helpers/qvxSprite.h"

CCardFrame::CCardFrame(const qvxSprite* card, float edge) : m_edge(edge) {
    if (!card || edge <= 0.0f) return;
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    card->GetTextureRect(&left, &top, &width, &height);
    // With edge 12, a 40-wide image gives columns of 12, 16 and 12 pixels; an image 24 wide or
    // less builds no pieces.
    if (width <= 2 * edge || height <= 2 * edge) return;
    const float columns[3][2] = {{left, edge}, {left + edge, width - 2 * edge}, {left + width - edge, edge}};
    const float rows[3][2] = {{top, edge}, {top + edge, height - 2 * edge}, {top + height - edge, edge}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto piece = std::make_unique<qvxSprite>(*card);
            piece->SetTextureRect(columns[column][0], rows[row][0], columns[column][1], rows[row][1]);
            m_pieces[static_cast<size_t>(row * 3 + column)] = std::move(piece);
        }
    }
}

CCardFrame::~CCardFrame() = default;

void CCardFrame::SetColor(uint32_t argb) {
    for (auto& piece : m_pieces)
        if (piece) piece->SetColor(argb);
}

void CCardFrame::Render(float x, float y, float width, float height) {
    // Construction fills either all nine pieces or none, so the first piece tells which.
    if (!m_pieces[0]) return;
    width = std::max(width, 2 * m_edge);
    height = std::max(height, 2 * m_edge);
    // With x 100, width 50 and edge 12, the stops are 100, 112, 138 and 150.
    const float xs[4] = {x, x + m_edge, x + width - m_edge, x + width};
    const float ys[4] = {y, y + m_edge, y + height - m_edge, y + height};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m_pieces[static_cast<size_t>(row * 3 + column)]->RenderStretched(xs[column], ys[row], xs[column + 1],
                                                                             ys[row + 1]);
}
