/*
 * Keeps two pictures of the remote field: the host's last state word for word, and an editable
 * copy built from it on which unanswered edits are replayed. Each edit passes through request(),
 * which numbers it, plays it on the copy, sends it and queues it. applyState() drops the queued
 * edits the host has included and rebuilds the copy. The context getters answer from the host's
 * state while the queue is empty and from the copy otherwise.
 */
#include "RemoteDocumentProxy.h"

#include <VNUnicodeString.h>

#include <utility>

namespace vantle {
namespace {

// The host does not send the selected text, only its length: the copy holds
// this in its place until the host's next state.
constexpr char16_t kUnknownSelected = u'\uFFFC';

} // namespace

RemoteDocumentProxy::RemoteDocumentProxy(std::int64_t field, TextInputTraits traits, Send send)
    : field_(field), traits_(traits), send_(std::move(send)) {}

void RemoteDocumentProxy::detach() {
    send_ = nullptr;
}

void RemoteDocumentProxy::applyState(const textinput::Message& state) {
    if (state.type != textinput::Message::Type::State || state.field != field_) return;
    // A missing side settles that empty means missing, an empty text that it does not; two filled
    // sides say nothing, so the earlier answer stays.
    if (!state.before || !state.after)
        emptyIsMissing_ = true;
    else if (state.before->empty() || state.after->empty())
        emptyIsMissing_ = false;
    stateBefore_ = state.before;
    stateAfter_ = state.after;
    // With edits 4, 5 and 6 queued and applied at 5, only 6 stays to be replayed below.
    while (!unacknowledged_.empty() && unacknowledged_.front().seq <= state.applied)
        unacknowledged_.pop_front();

    // The copy begins where the host's context begins, so the selection is placed by the length of
    // the text before it, not by the host's location: "ab", two selected units and "c" give five
    // units with the selection {2, 2}.
    std::u16string text = VNUnicodeString(state.before.value_or("")).units();
    const int location = static_cast<int>(text.size());
    text.append(static_cast<std::size_t>(state.selection.length), kUnknownSelected);
    text += VNUnicodeString(state.after.value_or("")).units();
    shown_.setText(VNUnicodeString(std::move(text)).utf8String(),
                   {location, state.selection.length});
    for (const textinput::Message& edit : unacknowledged_)
        play(edit);
}

void RemoteDocumentProxy::play(const textinput::Message& edit) {
    TextDocumentProxy& proxy = shown_.textDocumentProxy();
    switch (edit.type) {
    case textinput::Message::Type::Insert:
        proxy.insertText(edit.text);
        break;
    case textinput::Message::Type::DeleteBackward:
        proxy.deleteBackward();
        break;
    case textinput::Message::Type::Adjust:
        proxy.adjustTextPositionByCharacterOffset(edit.offset);
        break;
    default:
        break;
    }
}

void RemoteDocumentProxy::request(textinput::Message edit) {
    if (!send_) return;
    edit.field = field_;
    // The first edit is number 1, so a state with applied 0 acknowledges none.
    edit.seq = ++lastSeq_;
    play(edit);
    send_(edit);
    unacknowledged_.push_back(std::move(edit));
}

std::optional<std::string> RemoteDocumentProxy::side(std::u16string_view units) const {
    if (units.empty() && emptyIsMissing_) return std::nullopt;
    return VNUnicodeString(std::u16string(units)).utf8String();
}

std::optional<std::string> RemoteDocumentProxy::documentContextBeforeInput() const {
    if (unacknowledged_.empty()) return stateBefore_;
    // Read from the document and not from its proxy, which would show the text of setText() only
    // after notices that quiet_ never delivers.
    return side(std::u16string_view(shown_.units())
                    .substr(0, static_cast<std::size_t>(shown_.selection().location)));
}

std::optional<std::string> RemoteDocumentProxy::documentContextAfterInput() const {
    if (unacknowledged_.empty()) return stateAfter_;
    return side(std::u16string_view(shown_.units())
                    .substr(static_cast<std::size_t>(shown_.selection().end())));
}

bool RemoteDocumentProxy::hasText() const {
    // Selected text counts too, as its placeholders are units of the copy.
    return !shown_.units().empty();
}

void RemoteDocumentProxy::insertText(std::string_view text) {
    // Texts go as valid UTF-8, and a very long one in pieces that each stay
    // well within a line; no piece ends inside a surrogate pair.
    const std::u16string units = VNUnicodeString(std::string(text)).units();
    std::u16string_view rest = units;
    // An empty text still makes one Insert request, as there may be a selection to replace.
    do {
        const std::u16string_view piece = textinput::headUnits(rest, textinput::kMaxContextUnits);
        textinput::Message edit = textinput::Message::of(textinput::Message::Type::Insert, field_);
        edit.text = VNUnicodeString(std::u16string(piece)).utf8String();
        request(std::move(edit));
        rest.remove_prefix(piece.size());
    } while (!rest.empty());
}

void RemoteDocumentProxy::deleteBackward() {
    request(textinput::Message::of(textinput::Message::Type::DeleteBackward, field_));
}

void RemoteDocumentProxy::adjustTextPositionByCharacterOffset(int offset) {
    textinput::Message edit = textinput::Message::of(textinput::Message::Type::Adjust, field_);
    edit.offset = offset;
    request(std::move(edit));
}

} // namespace vantle
