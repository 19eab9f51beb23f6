#pragma once
// Names for table cases that read in CTest's list and stay the same from
// one build to the next: the case's own words as letters and digits, and
// its row.

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

inline std::string caseName(std::string_view words, std::size_t row) {
    std::string name;
    for (const char c : words) {
        if (name.size() >= 40) break;
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    return name + (name.empty() || name.back() == '_' ? "" : "_") + std::to_string(row);
}
