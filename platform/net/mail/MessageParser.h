#pragma once
// One mail (RFC 5322 bytes, as an IMAP server hands it over) read through
// libetpan's MIME parser: its header, an HTML rendering and its plain text.
// Text of every charset comes out as UTF-8, bad bytes as U+FFFD.

#include "MessageHeader.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class MessageParser {
public:
    explicit MessageParser(std::string_view data);

    // False when the data holds no message (nothing, or nothing MIME can read).
    bool isValid() const { return valid_; }
    const MessageHeader& header() const { return header_; }

    // A whole HTML document: an escaped header block ("From:", "To:" or
    // "Undisclosed recipient", "Cc:", "Bcc:", "Subject:" or "No Subject",
    // "Date:") and then the body, HTML parts as they are and text parts
    // escaped. None when the data holds no message.
    std::optional<std::string> htmlRendering() const;

    // The body as plain text, without the header: text parts as they are,
    // HTML parts flattened; no white space at either end.
    std::string plainTextBodyRendering() const;

    struct Part {
        enum class Kind { Single, Multipart, Message };
        Kind kind = Kind::Single;
        std::string mimeType; // lower case, "text/plain"
        bool isAttachment = false;
        std::string text;     // UTF-8 content of a text part, else empty
        MessageHeader header; // of an enclosed message
        std::vector<Part> children;
    };

private:
    bool valid_ = false;
    MessageHeader header_;
    Part body_;
};

} // namespace vantle
