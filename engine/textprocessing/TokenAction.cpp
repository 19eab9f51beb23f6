/*
 * Carries out the text edits that a grammar's answer asks for. Insertions and deletions run
 * through RepeatableAction::apply, which calls the subclass's applyImpl once per repetition, while
 * ReplaceCharAction overrides apply itself and makes a single pass. The edits work in place on the
 * caller's string, and the action objects stay unchanged, so one action can serve many nodes.
 */
#include "TokenAction.h"

#include <algorithm>

namespace TextProc {

namespace {

bool isWhiteSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// Whether a unit is one of those a DeleteAction with this target removes.
bool isDeleted(char16_t unit, const VNUnicodeString& target) {
    // The test for an empty target also guards target[0], which needs at least one unit.
    return target.empty() ? isWhiteSpace(unit) : unit == target[0];
}

} // namespace

// A count of 0 leaves the text as it is. Each round sees the result of the one before: inserting
// "ab" forward twice turns "x" into "abx" and then "ababx".
void RepeatableAction::apply(VNUnicodeString& text) const {
    for (uint32_t i = 0; i < n; ++i)
        applyImpl(text);
}

void RepeatableAction::applyImpl(VNUnicodeString&) const {}

InsertAction::InsertAction(const VNUnicodeString& target, uint32_t repeat, Dir direction)
    : RepeatableAction(repeat), TargetPropertyExtension(target),
      DirectionalPropertyExtension(direction) {}

void InsertAction::applyImpl(VNUnicodeString& text) const {
    if (direction == Backward)
        text += target;
    else
        text = target + text;
}

DeleteAction::DeleteAction(const VNUnicodeString& target, uint32_t repeat, Dir direction)
    : RepeatableAction(repeat), TargetPropertyExtension(target),
      DirectionalPropertyExtension(direction) {}

// Both directions remove only their target, so deleting a space at the end
// never takes a line break or a tab with it.
void DeleteAction::applyImpl(VNUnicodeString& text) const {
    const std::u16string& units = text.units();
    if (direction == Backward) {
        size_t end = units.size();
        while (end > 0 && isDeleted(units[end - 1], target))
            --end;
        if (end != units.size()) text = VNUnicodeString(units.substr(0, end));
    } else {
        // One round already removes the whole run, so a repeat of 2 or more gives the same result
        // as 1: with a space as target, "  a" becomes "a" and the next round finds nothing.
        size_t start = 0;
        while (start < units.size() && isDeleted(units[start], target))
            ++start;
        if (start != 0) text = VNUnicodeString(units.substr(start));
    }
}

ReplaceCharAction::ReplaceCharAction(std::vector<VNUnicodeString> from, VNUnicodeString to)
    : from(std::move(from)), to(std::move(to)) {}

void ReplaceCharAction::apply(VNUnicodeString& text) const {
    if (from.empty() || text.empty()) return;
    const std::u16string& units = text.units();
    std::u16string result;
    result.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        // Matching whole graphemes keeps a base letter from being replaced under its combining
        // mark: an entry "e" does not match "e" plus a combining accent, whose length is 2. An
        // entry of several graphemes never matches.
        size_t length = static_cast<size_t>(text.lengthOfNextGraphemeAt(static_cast<int>(i)));
        bool replaced = std::any_of(from.begin(), from.end(), [&](const VNUnicodeString& f) {
            return f.length() == length && units.compare(i, length, f.units()) == 0;
        });
        if (replaced)
            result += to.units();
        else
            result.append(units, i, length);
        i += length;
    }
    // The text is replaced only after the loop, which still reads its units; inserted replacements
    // are not scanned again.
    text = VNUnicodeString(std::move(result));
}

} // namespace TextProc
