// StreamHash: the profile is hashed in the pieces its reader and its writer
// happen to use (blocks of 64 KB, pieces of about 64 KB cut at notches), and
// the journal compares the two, so any cut must give the same value; any
// changed, added or missing byte must give another.
#include "base/stream_hash.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string Text(size_t size) {
    std::string text;
    for (size_t at = 0; at < size; ++at) text += static_cast<char>("R U F' L2 D B\n"[at % 14] + at / 14 % 3);
    return text;
}

TEST(StreamHash, AnyCutGivesTheValueOfTheWhole) {
    for (size_t size : {0u, 1u, 7u, 8u, 9u, 63u, 200u}) {
        const std::string text = Text(size);
        const uint64_t whole = StreamHash::Of(text);
        for (size_t first = 0; first <= size; ++first) {
            for (size_t second = first; second <= size; second += 3) {
                StreamHash pieces;
                pieces.Add(std::string_view(text).substr(0, first));
                pieces.Add(std::string_view(text).substr(first, second - first));
                pieces.Add(std::string_view(text).substr(second));
                ASSERT_EQ(pieces.Value(), whole) << size << " cut at " << first << " and " << second;
                ASSERT_EQ(pieces.Size(), size);
            }
        }
    }
}

TEST(StreamHash, EveryChangedAddedOrMissingByteChangesTheValue) {
    const std::string text = Text(100);
    std::set<uint64_t> values = {StreamHash::Of(text)};
    for (size_t at = 0; at < text.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::string changed = text;
            changed[at] = static_cast<char>(changed[at] ^ (1 << bit));
            values.insert(StreamHash::Of(changed));
        }
        values.insert(StreamHash::Of(std::string_view(text).substr(0, at)));
    }
    values.insert(StreamHash::Of(text + '\0'));
    values.insert(StreamHash::Of(std::string(text.size(), '\0')));
    EXPECT_EQ(values.size(), 1 + text.size() * 8 + text.size() + 2);
}

}  // namespace
