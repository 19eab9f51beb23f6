#pragma once
// libetpan's header structures as MessageHeader. Inside the mail layer only.

#include "MessageHeader.h"

#include <libetpan/libetpan.h>

#include <string_view>

namespace vantle::mailheader {

MessageHeader fromFields(const mailimf_fields* fields);
MessageHeader fromEnvelope(const mailimap_envelope* envelope);

// A Date header's text ("Mon, 3 Jun 2024 10:00:00 +0000") into the header.
void setDate(MessageHeader& header, std::string_view text);
void setDate(MessageHeader& header, const mailimf_date_time* date);

// A header value decoded and unfolded onto one line.
std::string decodedLine(std::string_view raw);

} // namespace vantle::mailheader
