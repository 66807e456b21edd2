#include "session/import_cstimer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "puzzles/catalogue.h"
#include "session/solve_import.h"
#include "session/wide_moves.h"

namespace {

using nlohmann::json;

// csTimer's exports are a few levels deep; far deeper input is no export,
// and refusing it early keeps the parser's work bounded.
const int kMaxDepth = 64;

const int kPenaltyPlus2 = 2000;
const int kPenaltyDnf = -1;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The nesting depth of arrays and objects, outside strings.
bool NestedTooDeeply(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (c == '\\') ++at;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

// Parses `text` as JSON; false with `error` on any fault.
bool Parse(std::string_view text, json* value, std::string* error) {
    if (NestedTooDeeply(text)) {
        *error = "the JSON is nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    try {
        *value = json::parse(text.begin(), text.end());
    } catch (const json::exception& fault) {
        // The library's message without its "[json.exception...]" tag.
        std::string what = fault.what();
        const size_t tag = what.find("] ");
        *error = "the JSON cannot be read: " + (tag == std::string::npos ? what : what.substr(tag + 2));
        return false;
    }
    return true;
}

// A member that older exports hold as a JSON string of itself: the member,
// or the value parsed from its string into `parsed`. Null with `error` when
// that string is no JSON.
const json* Unwrap(const json& member, json* parsed, std::string* error) {
    if (!member.is_string()) return &member;
    return Parse(member.get_ref<const std::string&>(), parsed, error) ? parsed : nullptr;
}

std::string TextOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    return std::string();
}

struct SessionInfo {
    std::string name;
    std::string type = "333";  // csTimer's own default
    bool typeGiven = false;    // older exports name no type
};

std::map<long, SessionInfo> ReadSessionData(const json& root) {
    std::map<long, SessionInfo> infos;
    if (!root.contains("properties") || !root["properties"].is_object()) return infos;
    const json& properties = root["properties"];
    if (!properties.contains("sessionData")) return infos;
    json parsed;
    std::string ignored;
    const json* data = Unwrap(properties["sessionData"], &parsed, &ignored);
    if (!data || !data->is_object()) return infos;
    for (const auto& [key, entry] : data->items()) {
        char* end = nullptr;
        const long number = std::strtol(key.c_str(), &end, 10);
        if (end == key.c_str() || *end != '\0' || !entry.is_object()) continue;
        SessionInfo info;
        if (entry.contains("name")) info.name = TextOf(entry["name"]);
        if (entry.contains("opt") && entry["opt"].is_object() && entry["opt"].contains("scrType") &&
            entry["opt"]["scrType"].is_string()) {
            info.type = entry["opt"]["scrType"].get<std::string>();
            info.typeGiven = true;
        }
        infos[number] = info;
    }
    return infos;
}

// One solve; false when it is no possible solve.
bool ReadSolve(const json& solve, Notch* notch) {
    if (!solve.is_array() || solve.empty() || !solve[0].is_array() || solve[0].size() < 2) return false;
    const json& result = solve[0];
    if (!result[0].is_number() || !result[1].is_number()) return false;
    const double penalty = result[0].get<double>();
    int flag;
    if (penalty == 0) flag = FLAG_NONE;
    else if (penalty == kPenaltyPlus2) flag = FLAG_PLUS2;
    else if (penalty == kPenaltyDnf) flag = FLAG_DNF;
    else return false;
    const std::string scramble = solve.size() > 1 && solve[1].is_string() ? solve[1].get<std::string>() : "";
    const std::string comment = solve.size() > 2 && solve[2].is_string() ? solve[2].get<std::string>() : "";
    if (solve.size() < 4 || !solve[3].is_number()) return false;
    return importing::MakeNotch(result[1].get<double>(), solve[3].get<double>(), flag, scramble, comment, notch);
}

// The scramble texts of a session's solves.
std::vector<std::string> ScramblesOf(const json& list) {
    std::vector<std::string> scrambles;
    for (const json& solve : list)
        if (solve.is_array() && solve.size() > 1 && solve[1].is_string())
            scrambles.push_back(solve[1].get<std::string>());
    return scrambles;
}

// The puzzle a session's solves go to, with a line for the summary in `note`
// when it was told from the scrambles.
int PuzzleOfSession(const SessionInfo& session, const std::string& name, const json& list, std::string* note) {
    // csTimer times neither of these: Lapvane's own export gives them its
    // default type and the puzzle's name.
    const int named = PuzzleByName(session.name);
    if ((named == PUZZLE_MASTER_PYRAMORPHINX || named == PUZZLE_MEGA) &&
        PuzzleOfCsTimerType(session.type) == PUZZLE_3X3X3)
        return named;
    if (session.typeGiven) return PuzzleOfCsTimerType(session.type);
    const int cube = CubeOfScrambles(ScramblesOf(list));
    if (cube < 0) return PuzzleOfCsTimerType(session.type);
    *note = "session \"" + importing::CleanText(name, 60) + "\" names no scramble type; its scrambles have the wide "
            "moves of the " + kPuzzleShortNames[cube] + ", so its solves went to the " + kPuzzleShortNames[cube];
    return cube;
}

}  // namespace

const char* CsTimerTypeOfPuzzle(int puzzle) {
    static const char* const kTypes[kPuzzleCount] = {"222so", "333", "444wca", "555wca", "666wca", "777wca",
                                                     "sqrs",  "pyrso", "333", "mgmp", "333"};
    return puzzle >= 0 && puzzle < kPuzzleCount ? kTypes[puzzle] : "333";
}

bool LooksLikeCsTimer(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    // A UTF-8 byte order mark is no part of the JSON.
    if (first != std::string::npos && text.compare(first, 3, "\xEF\xBB\xBF") == 0)
        first = text.find_first_not_of(" \t\r\n", first + 3);
    return first != std::string::npos && text[first] == '{';
}

int PuzzleOfCsTimerType(const std::string& type) {
    // Each puzzle's plain event, by the scramblers csTimer offers for it.
    // One-handed, blindfolded, fewest moves, feet and the training sets are
    // events of their own: merged into a puzzle's session they would pull
    // its statistics, so they are left out.
    static const std::pair<const char*, int> kTypes[] = {
        {"222so", PUZZLE_2X2X2},  {"222o", PUZZLE_2X2X2},    {"2223", PUZZLE_2X2X2},    {"2226", PUZZLE_2X2X2},
        {"333", PUZZLE_3X3X3},    {"333o", PUZZLE_3X3X3},    {"333noob", PUZZLE_3X3X3},
        {"444wca", PUZZLE_4X4X4}, {"444m", PUZZLE_4X4X4},    {"444", PUZZLE_4X4X4},     {"444yj", PUZZLE_4X4X4},
        {"555wca", PUZZLE_5X5X5}, {"555", PUZZLE_5X5X5},
        {"666wca", PUZZLE_6X6X6}, {"666si", PUZZLE_6X6X6},   {"666p", PUZZLE_6X6X6},    {"666s", PUZZLE_6X6X6},
        {"777wca", PUZZLE_7X7X7}, {"777si", PUZZLE_7X7X7},   {"777p", PUZZLE_7X7X7},    {"777s", PUZZLE_7X7X7},
        {"sqrs", PUZZLE_SQUARE_1}, {"sq1h", PUZZLE_SQUARE_1}, {"sq1t", PUZZLE_SQUARE_1},
        {"pyrso", PUZZLE_PYRAMINX}, {"pyro", PUZZLE_PYRAMINX}, {"pyrm", PUZZLE_PYRAMINX},
        {"mgmp", PUZZLE_MEGAMINX}, {"mgmc", PUZZLE_MEGAMINX}, {"mgmo", PUZZLE_MEGAMINX},
    };
    for (const auto& [code, puzzle] : kTypes)
        if (type == code) return puzzle;
    return -1;
}

bool ReadCsTimer(const std::string& text, int forcedPuzzle, ImportResult* result, std::string* error) {
    result->format = "csTimer export";
    json root;
    std::string_view json_text(text);
    if (json_text.substr(0, 3) == "\xEF\xBB\xBF") json_text.remove_prefix(3);  // a byte order mark
    if (!Parse(json_text, &root, error)) return false;
    if (!root.is_object()) {
        *error = "not a csTimer export: the JSON is no object";
        return false;
    }
    const std::map<long, SessionInfo> infos = ReadSessionData(root);

    // Sessions in their numeric order, as csTimer lists them.
    std::map<long, const json*> sessions;
    for (const auto& [key, value] : root.items()) {
        if (!StartsWith(key, "session") || key.size() == 7) continue;
        char* end = nullptr;
        const long number = std::strtol(key.c_str() + 7, &end, 10);
        if (*end != '\0' || number < 0) continue;
        sessions[number] = &value;
    }
    if (sessions.empty()) {
        *error = "not a csTimer export: no \"session1\", \"session2\", ... in it";
        return false;
    }

    for (const auto& [number, member] : sessions) {
        json parsed;
        std::string inner;
        const json* list = Unwrap(*member, &parsed, &inner);
        if (!list || !list->is_array()) {
            *error = "session " + std::to_string(number) + " is no list of solves" +
                     (inner.empty() ? std::string() : " (" + inner + ")");
            return false;
        }
        const auto info = infos.find(number);
        const SessionInfo session = info != infos.end() ? info->second : SessionInfo();
        const std::string name = session.name.empty() ? std::to_string(number) : session.name;
        std::string note;
        const int puzzle = forcedPuzzle >= 0 ? forcedPuzzle : PuzzleOfSession(session, name, *list, &note);
        if (!note.empty() && !list->empty()) result->notes.push_back(note);
        if (puzzle < 0) {
            if (!list->empty())
                result->skipped.push_back("session \"" + importing::CleanText(name, 60) + "\" (type \"" +
                                          importing::CleanText(session.type, 40) + "\", " +
                                          importing::CountOf(list->size(), "solve") +
                                          "): not the plain event of a puzzle Lapvane has");
            continue;
        }
        for (const json& solve : *list) {
            ImportedSolve imported{puzzle, Notch()};
            if (ReadSolve(solve, &imported.notch))
                result->solves.push_back(std::move(imported));
            else
                ++result->invalid;
        }
    }
    return true;
}
