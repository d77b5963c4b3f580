/*
 * Cuts a load script into views of its non-blank fields without copying text.
 */
#include "game/level/LoadScript.h"

std::vector<std::string_view> SplitLoadScript(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // Equality is allowed: "a;" gives "a", then an empty field that is dropped.
    while (start <= text.size()) {
        size_t end = text.find_first_of(";\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view field = text.substr(start, end - start);
        if (field.find_first_not_of(" \t") != std::string_view::npos)
            fields.push_back(field);
        start = end + 1;
    }
    return fields;
}
