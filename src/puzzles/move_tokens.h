// Reading a scramble text move by move, for the puzzles' models: a text is
// applied whole or not at all, so every move is read before any is turned.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// Reads every move of `text` (separated by spaces or line breaks) with
// `parse`, a bool(const std::string& token, Move& move); false at the first
// token it cannot read.
template <typename Move, typename Parse>
bool ReadMoves(const std::string& text, Parse parse, std::vector<Move>* moves) {
    std::istringstream tokens(text);
    std::string token;
    while (tokens >> token) {
        Move move{};
        if (!parse(token, move)) return false;
        moves->push_back(move);
    }
    return true;
}
