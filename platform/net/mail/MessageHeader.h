#pragma once
// The header of a mail as its reader sees it: names and subject decoded to
// UTF-8, the date as a point in time with the sender's zone kept for display.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

struct MailAddress {
    std::string displayName; // empty when there is none
    std::string mailbox;     // "user@host"

    // "Name <user@host>", or the bare address when there is no name.
    std::string rendered() const;
    friend bool operator==(const MailAddress&, const MailAddress&) = default;
};

struct MessageHeader {
    std::string messageID;
    std::string subject;
    std::vector<MailAddress> from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> cc;
    std::vector<MailAddress> bcc;
    std::optional<std::chrono::sys_seconds> date;
    int dateZoneOffsetMinutes = 0; // the sender's offset from UTC

    // The date in the sender's zone, as "Mon, 03 Jun 2024 10:00:00 +0200".
    std::string renderedDate() const;
};

} // namespace vantle
