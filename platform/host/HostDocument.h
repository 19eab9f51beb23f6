#pragma once
// A simulated host field: the document a host app holds, the text document
// proxy it lends the keyboard, and the change notices it sends.
//
// As with a real host, the keyboard's edits through the proxy take effect at
// once, while the notices reach the keyboard later: they are posted to the
// run loop and delivered after the keyboard's current event, all changes of
// that event in one set. Changes made by the user or the app (outside
// changes) reach the document at once, but the keyboard's proxy keeps
// showing the field as it was until the notices are delivered: the
// will-change notices see the old field, the did-change notices the new one.
//
// Every change sends textWillChange/textDidChange (a moved insertion point
// included); selectionWillChange/selectionDidChange come too when the
// selection moved. The order is: selection will, text will, (the proxy
// catches up), text did, selection did.

#include "TextDocumentProxy.h"
#include "TextInput.h"
#include "TextInputTraits.h"

#include <RunLoop.h>

#include <optional>
#include <string>
#include <string_view>

namespace vantle {

struct HostDocumentOptions {
    // Many hosts give no context at all for an empty side; some give an
    // empty text.
    bool emptyContextIsMissing = true;
};

class HostDocument : public TextInput {
public:
    using Options = HostDocumentOptions;

    // The keyboard's edits, counted for checks of how it wrote its text.
    struct KeyboardEdits {
        int deletions = 0;
        int insertions = 0;
        int cursorAdjustments = 0;
        friend bool operator==(const KeyboardEdits&, const KeyboardEdits&) = default;
    };

    explicit HostDocument(RunLoop& loop = RunLoop::main(), TextInputTraits traits = {},
                          Options options = {});
    ~HostDocument() override;
    HostDocument(const HostDocument&) = delete;
    HostDocument& operator=(const HostDocument&) = delete;

    // The keyboard that receives the notices (not owned; null for none).
    void setInputDelegate(TextInputDelegate* delegate) { delegate_ = delegate; }
    TextDocumentProxy& textDocumentProxy() { return proxy_; }

    const TextInputTraits& traits() const { return traits_; }
    void setTraits(const TextInputTraits& traits) { traits_ = traits; }

    // The field as the host holds it.
    std::string text() const override;
    const std::u16string& units() const { return document_.text; }
    std::optional<TextRange> selectedRange() const override { return document_.selection; }
    TextRange selection() const { return document_.selection; }

    // Outside changes. Ranges are clamped to the document and never split
    // a surrogate pair.
    void setText(std::string_view text); // insertion point at the end
    void setText(std::string_view text, TextRange selection);
    void replaceRange(TextRange range, std::string_view text) override;
    void setSelectedRange(TextRange range);

    const KeyboardEdits& keyboardEdits() const { return edits_; }
    void resetKeyboardEdits() { edits_ = {}; }
    bool hasPendingNotices() const { return noticesPending_; }

private:
    struct State {
        std::u16string text;
        TextRange selection;
    };

    class Proxy final : public TextDocumentProxy {
    public:
        explicit Proxy(HostDocument& host) : host_(host) {}
        std::optional<std::string> documentContextBeforeInput() const override;
        std::optional<std::string> documentContextAfterInput() const override;
        bool hasText() const override;
        void insertText(std::string_view text) override;
        void deleteBackward() override;
        void adjustTextPositionByCharacterOffset(int offset) override;
        KeyboardType keyboardType() const override { return host_.traits_.keyboardType; }
        ReturnKeyType returnKeyType() const override { return host_.traits_.returnKeyType; }
        AutocapitalizationType autocapitalizationType() const override {
            return host_.traits_.autocapitalizationType;
        }
        AutocorrectionType autocorrectionType() const override {
            return host_.traits_.autocorrectionType;
        }
        bool isSecureTextEntry() const override { return host_.traits_.secureTextEntry; }

    private:
        std::optional<std::string> context(std::u16string_view side) const;
        HostDocument& host_;
    };

    TextRange clamp(TextRange range) const;
    void replace(State& state, TextRange range, std::u16string_view text);
    // Notes a change of the document and schedules the notices.
    void changed(const State& before, bool byKeyboard);
    void deliverNotices();

    RunLoop& loop_;
    TextInputTraits traits_;
    Options options_;
    Proxy proxy_{*this};
    TextInputDelegate* delegate_ = nullptr;
    State document_;
    State view_; // what the proxy shows
    KeyboardEdits edits_;
    bool noticesPending_ = false;
    TextRange selectionBeforeNotices_;
    RunLoop::TaskHandle delivery_;
};

} // namespace vantle
