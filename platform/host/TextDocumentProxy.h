#pragma once
// The keyboard's view of the host field: the text on either side of the
// insertion point, three edits, and the field's traits. Texts are UTF-8.

#include "TextInputTraits.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantle {

class TextDocumentProxy {
public:
    virtual ~TextDocumentProxy() = default;

    // The text before and after the insertion point (around the selection,
    // when there is one). A host may give none at all, which differs from
    // an empty text: callers must not assume either.
    virtual std::optional<std::string> documentContextBeforeInput() const = 0;
    virtual std::optional<std::string> documentContextAfterInput() const = 0;
    virtual bool hasText() const = 0;

    // Replaces the selection (or inserts at the insertion point); the
    // insertion point ends after the text.
    virtual void insertText(std::string_view text) = 0;
    // Removes the selection, or else one grapheme cluster before the
    // insertion point; nothing at the start of the field.
    virtual void deleteBackward() = 0;
    // Moves the insertion point by UTF-16 code units (negative: backwards).
    virtual void adjustTextPositionByCharacterOffset(int offset) = 0;

    virtual KeyboardType keyboardType() const = 0;
    virtual ReturnKeyType returnKeyType() const = 0;
    virtual AutocapitalizationType autocapitalizationType() const = 0;
    virtual AutocorrectionType autocorrectionType() const = 0;
    virtual bool isSecureTextEntry() const = 0;

    TextInputTraits traits() const {
        return {keyboardType(), returnKeyType(), autocapitalizationType(), autocorrectionType(),
                isSecureTextEntry()};
    }
};

} // namespace vantle
