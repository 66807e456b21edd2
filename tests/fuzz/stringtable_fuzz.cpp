// String tables on arbitrary bytes, loaded the way the program loads them
// (through Data_Load), then looked up by the names the program uses and by
// names taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "helpers/qvxStringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InstalledEngine engine;
    engine.files["text/strings.tbl"] = std::string(reinterpret_cast<const char*>(data), size);
    qvxStringTable table("text/strings.tbl");

    // Every word of the input is tried as a name.
    std::string word;
    for (size_t i = 0; i <= size; ++i) {
        char c = i < size ? static_cast<char>(data[i]) : ' ';
        if (c == ' ' || c == '\n' || c == '=' || c == '\0') {
            if (!word.empty()) {
                const char* value = table.GetString(word.c_str());
                if (value && std::strlen(value) > qvxStringTable::kMaxValue) fuzz::Fail("a value is longer than allowed");
                table.GetStringF("%s", word.c_str());
            }
            word.clear();
        } else {
            word += c;
        }
    }
    table.GetStringF("puzzle_%d", 3);
    return 0;
}
