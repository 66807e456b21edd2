// The attached resource packs, searched in attachment order.
#pragma once

#include <string>
#include <vector>

struct AttachedPack {
    std::string fileName;   // full path of the archive
    std::string password;   // empty when the entries are not encrypted
};

struct PackList {
    std::vector<AttachedPack> packs;
};
