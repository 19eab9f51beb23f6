/*
 * A value made of a section and a position in it, where row and item are two names for the same
 * number.
 */
#pragma once
// A row (or item) in a section of a table or collection view.

#include <compare>
#include <string>

namespace vantle {

class NSIndexPath {
public:
    constexpr NSIndexPath() = default;
    // The row comes first here but second in the constructor: indexPathForRow(3, 1) is described
    // as "{1, 3}".
    static constexpr NSIndexPath indexPathForRow(int row, int section) { return {section, row}; }
    static constexpr NSIndexPath indexPathForItem(int item, int section) { return {section, item}; }

    constexpr int section() const { return section_; }
    constexpr int row() const { return row_; }
    constexpr int item() const { return row_; }

    // Members compare in declaration order, so the section decides first: {0, 9} sorts before {1,
    // 0}.
    friend constexpr auto operator<=>(const NSIndexPath&, const NSIndexPath&) = default;
    std::string description() const {
        return "{" + std::to_string(section_) + ", " + std::to_string(row_) + "}";
    }

private:
    constexpr NSIndexPath(int section, int row) : section_(section), row_(row) {}
    int section_ = 0;
    int row_ = 0;
};

} // namespace vantle
