#pragma once
// A text object the keyboard may edit directly (a text view of its own), and
// the notices a host sends the keyboard about its field. Ranges and offsets
// are UTF-16 code units of the document, as everywhere on the keyboard side.

#include <optional>
#include <string>
#include <string_view>

namespace vantle {

struct TextRange {
    int location = 0;
    int length = 0;

    int end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

class TextInput {
public:
    virtual ~TextInput() = default;
    // The whole document.
    virtual std::string text() const = 0;
    // None when nothing is selected and there is no insertion point.
    virtual std::optional<TextRange> selectedRange() const = 0;
    // Replaces the range (clamped to the document) and puts the insertion
    // point after the new text.
    virtual void replaceRange(TextRange range, std::string_view text) = 0;
};

// The host's change notices. A host hands a custom keyboard no text input
// object with them (the argument is null); the keyboard reads the field
// through its text document proxy instead.
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual void selectionWillChange(TextInput* textInput) = 0;
    virtual void selectionDidChange(TextInput* textInput) = 0;
    virtual void textWillChange(TextInput* textInput) = 0;
    virtual void textDidChange(TextInput* textInput) = 0;
};

} // namespace vantle
