// A setting's values with their names: the key the settings file holds and
// the label the screen shows. A key is read in any letter case.
#pragma once

#include <strings.h>

#include <cstddef>

template <typename Value>
struct NamedValue {
    Value value;
    const char* key;
    const char* label;
};

// The entry of `value`; the table's first (its default) for a value it lacks.
template <typename Value, size_t count>
const NamedValue<Value>& NamesOf(const NamedValue<Value> (&table)[count], Value value) {
    for (const NamedValue<Value>& entry : table)
        if (entry.value == value) return entry;
    return table[0];
}

// False for a text that is no key of the table (null included); `value` is
// then left as it was.
template <typename Value, size_t count>
bool ParseNamedValue(const NamedValue<Value> (&table)[count], const char* text, Value* value) {
    if (!text) return false;
    for (const NamedValue<Value>& entry : table) {
        if (strcasecmp(text, entry.key) == 0) {
            *value = entry.value;
            return true;
        }
    }
    return false;
}
