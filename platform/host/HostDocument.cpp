#include "HostDocument.h"

#include <VNUnicodeString.h>

#include <algorithm>
#include <climits>

namespace vantle {
namespace {

std::u16string decode(std::string_view utf8) {
    return VNUnicodeString(std::string(utf8)).units();
}

std::string encode(std::u16string_view units) {
    return VNUnicodeString(std::u16string(units)).utf8String();
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Moves a position off the middle of a surrogate pair, in the direction of
// travel, so that no edit ever leaves half a character behind.
int snap(const std::u16string& text, int position, bool forward) {
    if (position > 0 && position < static_cast<int>(text.size()) &&
        isLowSurrogate(text[static_cast<size_t>(position)]) &&
        !isLowSurrogate(text[static_cast<size_t>(position - 1)]))
        return forward ? position + 1 : position - 1;
    return position;
}

} // namespace

HostDocument::HostDocument(RunLoop& loop, TextInputTraits traits, Options options)
    : loop_(loop), traits_(traits), options_(options) {}

HostDocument::~HostDocument() {
    delivery_.cancel();
}

std::string HostDocument::text() const {
    return encode(document_.text);
}

TextRange HostDocument::clamp(TextRange range) const {
    const long long size = static_cast<long long>(document_.text.size());
    const long long start = std::clamp<long long>(range.location, 0, size);
    const long long end = std::clamp<long long>(start + std::max(range.length, 0), start, size);
    const int first = snap(document_.text, static_cast<int>(start), false);
    const int last = snap(document_.text, static_cast<int>(end), true);
    return {first, last - first};
}

void HostDocument::replace(State& state, TextRange range, std::u16string_view text) {
    state.text.replace(static_cast<size_t>(range.location), static_cast<size_t>(range.length),
                       text);
    state.selection = {range.location + static_cast<int>(text.size()), 0};
}

void HostDocument::setText(std::string_view text) {
    const State before = document_;
    document_.text = decode(text);
    document_.selection = {static_cast<int>(document_.text.size()), 0};
    changed(before, false);
}

void HostDocument::setText(std::string_view text, TextRange selection) {
    const State before = document_;
    document_.text = decode(text);
    document_.selection = clamp(selection);
    changed(before, false);
}

void HostDocument::replaceRange(TextRange range, std::string_view text) {
    const State before = document_;
    replace(document_, clamp(range), decode(text));
    changed(before, false);
}

void HostDocument::setSelectedRange(TextRange range) {
    const State before = document_;
    document_.selection = clamp(range);
    changed(before, false);
}

void HostDocument::changed(const State& before, bool byKeyboard) {
    const bool textChanged = before.text != document_.text;
    const bool selectionChanged = before.selection != document_.selection;
    if (!textChanged && !selectionChanged) return;
    // The keyboard's own edits show in its proxy at once.
    if (byKeyboard) view_ = document_;
    if (noticesPending_) return;
    noticesPending_ = true;
    selectionBeforeNotices_ = before.selection;
    delivery_ = loop_.postAfter(RunLoop::Duration::zero(), [this] { deliverNotices(); });
}

void HostDocument::deliverNotices() {
    // A selection that moved and came back within the event is no change.
    const bool selection = selectionBeforeNotices_ != document_.selection;
    noticesPending_ = false;
    // The keyboard may edit while it handles a notice; those edits post a
    // set of their own.
    TextInputDelegate* delegate = delegate_;
    if (delegate && selection) delegate->selectionWillChange(nullptr);
    if (delegate) delegate->textWillChange(nullptr);
    view_ = document_;
    if (delegate) delegate->textDidChange(nullptr);
    if (delegate && selection) delegate->selectionDidChange(nullptr);
}

std::optional<std::string> HostDocument::Proxy::context(std::u16string_view side) const {
    if (side.empty() && host_.options_.emptyContextIsMissing) return std::nullopt;
    return encode(side);
}

std::optional<std::string> HostDocument::Proxy::documentContextBeforeInput() const {
    const State& view = host_.view_;
    return context(
        std::u16string_view(view.text).substr(0, static_cast<size_t>(view.selection.location)));
}

std::optional<std::string> HostDocument::Proxy::documentContextAfterInput() const {
    const State& view = host_.view_;
    return context(
        std::u16string_view(view.text).substr(static_cast<size_t>(view.selection.end())));
}

bool HostDocument::Proxy::hasText() const {
    return !host_.view_.text.empty();
}

void HostDocument::Proxy::insertText(std::string_view text) {
    ++host_.edits_.insertions;
    const State before = host_.document_;
    host_.replace(host_.document_, host_.document_.selection, decode(text));
    host_.changed(before, true);
}

void HostDocument::Proxy::deleteBackward() {
    ++host_.edits_.deletions;
    const State before = host_.document_;
    TextRange range = host_.document_.selection;
    if (range.length == 0) {
        if (range.location == 0) return;
        const VNUnicodeString text(host_.document_.text);
        const int cluster = text.lengthOfPreviousGraphemeAt(range.location);
        range = {range.location - cluster, cluster};
    }
    host_.replace(host_.document_, range, u"");
    host_.changed(before, true);
}

void HostDocument::Proxy::adjustTextPositionByCharacterOffset(int offset) {
    ++host_.edits_.cursorAdjustments;
    const State before = host_.document_;
    const std::u16string& text = host_.document_.text;
    const long long target = static_cast<long long>(host_.document_.selection.location) + offset;
    int position =
        static_cast<int>(std::clamp<long long>(target, 0, static_cast<long long>(text.size())));
    position = snap(text, position, offset > 0);
    host_.document_.selection = {position, 0};
    host_.changed(before, true);
}

} // namespace vantle
