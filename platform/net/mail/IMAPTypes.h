#pragma once
// What IMAP operations hand back: folders with their flags (the special-use
// ones included), a folder's counts, and messages as listed by a fetch.

#include "MessageHeader.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace vantle {

// The attributes a folder list gives a folder: the base ones of IMAP and the
// special uses of RFC 6154 (a server names the folder it keeps sent mail in
// with Sent, whatever the folder is called).
enum class IMAPFolderFlag : std::uint32_t {
    None = 0,
    Marked = 1u << 0,
    Unmarked = 1u << 1,
    NoSelect = 1u << 2,
    NoInferiors = 1u << 3,
    HasChildren = 1u << 4,
    HasNoChildren = 1u << 5,
    All = 1u << 6,
    Archive = 1u << 7,
    Drafts = 1u << 8,
    Flagged = 1u << 9,
    Junk = 1u << 10,
    Sent = 1u << 11,
    Trash = 1u << 12,
};

struct IMAPFolder {
    std::string path; // as the server names it, and as operations take it
    char delimiter = 0;
    IMAPFolderFlag flags = IMAPFolderFlag::None;

    bool hasFlag(IMAPFolderFlag flag) const;
};

struct IMAPFolderInfo {
    std::uint32_t messageCount = 0;
    std::uint32_t uidNext = 0;
    std::uint32_t uidValidity = 0;
};

enum class IMAPMessageFlag : std::uint32_t {
    None = 0,
    Seen = 1u << 0,
    Answered = 1u << 1,
    Flagged = 1u << 2,
    Deleted = 1u << 3,
    Draft = 1u << 4,
};

// What a message fetch asks for. The UID and the sequence number always come.
enum class IMAPMessagesRequestKind : std::uint32_t {
    Uid = 0,
    Flags = 1u << 0,
    Headers = 1u << 1,       // the envelope: date, subject, addresses, message id
    Structure = 1u << 2,     // the MIME structure, as leaf parts
    InternalDate = 1u << 3,  // when the server received the message
    HeaderSubject = 1u << 4, // the Subject header itself
};

// The three sets of flags above combine with | and &.
template <class Flags>
concept IMAPFlagSet = std::is_same_v<Flags, IMAPFolderFlag> || std::is_same_v<Flags, IMAPMessageFlag> ||
                      std::is_same_v<Flags, IMAPMessagesRequestKind>;

template <IMAPFlagSet Flags>
constexpr Flags operator|(Flags a, Flags b) {
    return static_cast<Flags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
template <IMAPFlagSet Flags>
constexpr Flags operator&(Flags a, Flags b) {
    return static_cast<Flags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
template <IMAPFlagSet Flags>
constexpr bool includes(Flags set, Flags flag) {
    return (set & flag) != Flags{};
}

inline bool IMAPFolder::hasFlag(IMAPFolderFlag flag) const { return includes(flags, flag); }

// A leaf of a message's MIME structure as the server describes it.
struct IMAPPart {
    std::string partID;   // "1", "2.1", … as a body section names it
    std::string mimeType; // lower case
    std::string charset;
    std::uint32_t size = 0;
};

struct IMAPMessage {
    std::uint32_t uid = 0;
    std::uint32_t sequenceNumber = 0;
    IMAPMessageFlag flags = IMAPMessageFlag::None;
    std::optional<std::chrono::sys_seconds> internalDate;
    MessageHeader header; // from the envelope, the subject from its header when asked
    std::vector<IMAPPart> parts;
};

} // namespace vantle
