#pragma once
// The keyboard's proxy of a field held by another process: it shows the
// host's latest state with the keyboard's own edits applied on top until the
// host has applied them too, so the keyboard reads its own typing at once,
// as it does with a field of its own process. Edits go to the host as
// requests numbered in order; a state names the last one it includes.

#include "HostDocument.h"
#include "TextDocumentProxy.h"
#include "TextInputWire.h"

#include <RunLoop.h>

#include <cstdint>
#include <deque>
#include <functional>

namespace vantle {

class RemoteDocumentProxy final : public TextDocumentProxy {
public:
    using Send = std::function<void(const textinput::Message&)>;

    RemoteDocumentProxy(std::int64_t field, TextInputTraits traits, Send send);
    RemoteDocumentProxy(const RemoteDocumentProxy&) = delete;
    RemoteDocumentProxy& operator=(const RemoteDocumentProxy&) = delete;

    std::int64_t field() const { return field_; }

    // A state of the host's field; one for another field is ignored.
    void applyState(const textinput::Message& state);
    // Edits sent that no state has included yet.
    std::size_t unacknowledgedEdits() const { return unacknowledged_.size(); }

    // The field went away: edits go nowhere from now on, and the proxy keeps
    // showing the field as it last was.
    void detach();
    bool isAttached() const { return static_cast<bool>(send_); }

    std::optional<std::string> documentContextBeforeInput() const override;
    std::optional<std::string> documentContextAfterInput() const override;
    bool hasText() const override;
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void adjustTextPositionByCharacterOffset(int offset) override;
    KeyboardType keyboardType() const override { return traits_.keyboardType; }
    ReturnKeyType returnKeyType() const override { return traits_.returnKeyType; }
    AutocapitalizationType autocapitalizationType() const override {
        return traits_.autocapitalizationType;
    }
    AutocorrectionType autocorrectionType() const override { return traits_.autocorrectionType; }
    bool isSecureTextEntry() const override { return traits_.secureTextEntry; }

private:
    void request(textinput::Message edit);
    void play(const textinput::Message& edit);
    std::optional<std::string> side(std::u16string_view units) const;

    std::int64_t field_;
    TextInputTraits traits_;
    Send send_;
    std::int64_t lastSeq_ = 0;
    std::deque<textinput::Message> unacknowledged_;
    // The host's latest state as it gave it: shown as it stands while no
    // edit of the keyboard is on top of it.
    std::optional<std::string> stateBefore_, stateAfter_;
    bool emptyIsMissing_ = true; // until the host shows how it gives an empty side

    // The field as the keyboard shows it, edited by the host field's own
    // rules, so that what the keyboard sees before the host answers is what
    // the host will make of its edits. Nobody hears this copy's notices, so
    // its loop never runs.
    RunLoop quiet_;
    HostDocument shown_{quiet_};
};

} // namespace vantle
