/*
 * Turns libetpan's parsed mail headers into MessageHeader values and renders addresses and dates
 * for display. Two sources lead to the same structure: fromFields walks the fields of a parsed
 * message, fromEnvelope reads the envelope of an IMAP fetch. Both send text through decodedLine
 * and dates through setDate, which stores the instant and the sender's offset together;
 * renderedDate later joins the two again. Absent data leaves the matching member empty instead of
 * raising an error.
 */
#include "MessageHeader.h"

#include "MailHeaderDecoding.h"

#include "Charset.h"
#include "EtpanList.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace vantle {

std::string MailAddress::rendered() const {
    if (displayName.empty()) return mailbox;
    if (mailbox.empty()) return displayName;
    return displayName + " <" + mailbox + ">";
}

// Adds the sender's offset back to the UTC instant before splitting it up: 08:00 UTC with an
// offset of 120 prints as 10:00:00 +0200. Without a date the result is empty.
std::string MessageHeader::renderedDate() const {
    if (!date) return {};
    using namespace std::chrono;
    sys_seconds local = *date + minutes(dateZoneOffsetMinutes);
    // floor rounds toward the past, so the time of day stays non-negative for dates before 1970
    // too.
    sys_days day = floor<days>(local);
    year_month_day ymd(day);
    hh_mm_ss time(local - day);
    weekday wd(day);
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The sign is printed apart from the digits: -330 gives 5 and 30, hence -0530, and -30 keeps
    // its minus although its hour part is 0.
    int offset = std::abs(dateZoneOffsetMinutes);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02u %s %d %02d:%02d:%02d %c%02d%02d", kDays[wd.c_encoding()],
                  static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                  static_cast<int>(ymd.year()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                  dateZoneOffsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return buffer;
}

namespace mailheader {

namespace {

// libetpan marks a missing value with a null pointer, which a string_view must not be built from.
std::string text(const char* value) { return value ? decodedLine(value) : std::string(); }

void addMailbox(std::vector<MailAddress>& out, const mailimf_mailbox* mailbox) {
    if (!mailbox) return;
    MailAddress address;
    address.displayName = text(mailbox->mb_display_name);
    address.mailbox = text(mailbox->mb_addr_spec);
    out.push_back(std::move(address));
}

void addMailboxList(std::vector<MailAddress>& out, const mailimf_mailbox_list* list) {
    if (!list) return;
    for (const auto* mailbox : etpan::listOf<mailimf_mailbox>(list->mb_list)) addMailbox(out, mailbox);
}

// Groups are flattened: their members join the list and the group's name is dropped. A group
// without members, such as "undisclosed-recipients:;", adds nothing.
void addAddressList(std::vector<MailAddress>& out, const mailimf_address_list* list) {
    if (!list) return;
    for (const auto* address : etpan::listOf<mailimf_address>(list->ad_list)) {
        if (address->ad_type == MAILIMF_ADDRESS_MAILBOX)
            addMailbox(out, address->ad_data.ad_mailbox);
        else if (address->ad_type == MAILIMF_ADDRESS_GROUP && address->ad_data.ad_group)
            addMailboxList(out, address->ad_data.ad_group->grp_mb_list);
    }
}

void addEnvelopeAddresses(std::vector<MailAddress>& out, clist* list) {
    for (const auto* address : etpan::listOf<mailimap_address>(list)) {
        // A group's start and end markers carry no host.
        if (!address->ad_host_name || !address->ad_mailbox_name) continue;
        MailAddress entry;
        entry.displayName = text(address->ad_personal_name);
        entry.mailbox = text(address->ad_mailbox_name) + "@" + text(address->ad_host_name);
        out.push_back(std::move(entry));
    }
}

} // namespace

// Works on the decoded text, so line breaks that only appear through decoding are dropped as well.
std::string decodedLine(std::string_view raw) {
    std::string decoded = decodeHeaderText(raw);
    std::string out;
    out.reserve(decoded.size());
    for (char c : decoded) {
        if (c == '\r' || c == '\n') continue; // folding: the white space after it stays
        out.push_back(c == '\t' ? ' ' : c);
    }
    // Tabs have become spaces by now, so trimming needs to look for spaces only.
    auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void setDate(MessageHeader& header, const mailimf_date_time* date) {
    if (!date) return;
    using namespace std::chrono;
    // Two- and three-digit years are the obsolete forms RFC 5322 reads this way.
    int fullYear = date->dt_year;
    // 24 becomes 2024, 99 becomes 1999 and 124 becomes 2024; four-digit years pass unchanged.
    if (fullYear < 50) fullYear += 2000;
    else if (fullYear < 1000) fullYear += 1900;
    year_month_day ymd{year(fullYear), month(static_cast<unsigned>(date->dt_month)),
                       day(static_cast<unsigned>(date->dt_day))};
    // A day such as 31 February ends here, and the header keeps whatever date it had.
    if (!ymd.ok()) return;
    int zone = date->dt_zone;
    // The zone is written as the digits HHMM, not as minutes: 200 is 2 * 60 + 0 = 120, and -530 is
    // -(5 * 60 + 30) = -330.
    int offset = (zone < 0 ? -1 : 1) * ((std::abs(zone) / 100) * 60 + std::abs(zone) % 100);
    sys_seconds local = sys_days(ymd) + hours(date->dt_hour) + minutes(date->dt_min) + seconds(date->dt_sec);
    // Local time is UTC plus the offset, so 10:00 at +0200 is stored as 08:00 UTC.
    header.date = local - minutes(offset);
    header.dateZoneOffsetMinutes = offset;
}

void setDate(MessageHeader& header, std::string_view text) {
    std::size_t index = 0;
    mailimf_date_time* date = nullptr;
    if (::mailimf_date_time_parse(text.data(), text.size(), &index, &date) != MAILIMF_NO_ERROR) return;
    // The other overload copies what it needs into the header, so the parsed date can be freed
    // right after.
    setDate(header, date);
    ::mailimf_date_time_free(date);
}

// A repeated address field adds to its list, whereas a repeated subject or message id replaces the
// earlier one.
MessageHeader fromFields(const mailimf_fields* fields) {
    MessageHeader header;
    if (!fields) return header;
    for (const auto* field : etpan::listOf<mailimf_field>(fields->fld_list)) {
        switch (field->fld_type) {
        case MAILIMF_FIELD_ORIG_DATE:
            if (field->fld_data.fld_orig_date) setDate(header, field->fld_data.fld_orig_date->dt_date_time);
            break;
        case MAILIMF_FIELD_FROM:
            if (field->fld_data.fld_from) addMailboxList(header.from, field->fld_data.fld_from->frm_mb_list);
            break;
        case MAILIMF_FIELD_TO:
            if (field->fld_data.fld_to) addAddressList(header.to, field->fld_data.fld_to->to_addr_list);
            break;
        case MAILIMF_FIELD_CC:
            if (field->fld_data.fld_cc) addAddressList(header.cc, field->fld_data.fld_cc->cc_addr_list);
            break;
        case MAILIMF_FIELD_BCC:
            if (field->fld_data.fld_bcc) addAddressList(header.bcc, field->fld_data.fld_bcc->bcc_addr_list);
            break;
        case MAILIMF_FIELD_SUBJECT:
            if (field->fld_data.fld_subject) header.subject = text(field->fld_data.fld_subject->sbj_value);
            break;
        case MAILIMF_FIELD_MESSAGE_ID:
            if (field->fld_data.fld_message_id) header.messageID = text(field->fld_data.fld_message_id->mid_value);
            break;
        default:
            break;
        }
    }
    return header;
}

MessageHeader fromEnvelope(const mailimap_envelope* envelope) {
    MessageHeader header;
    if (!envelope) return header;
    // The envelope carries its date as text, unlike the parsed field in fromFields, so this takes
    // the overload that parses first.
    if (envelope->env_date) setDate(header, envelope->env_date);
    header.subject = text(envelope->env_subject);
    header.messageID = text(envelope->env_message_id);
    if (envelope->env_from) addEnvelopeAddresses(header.from, envelope->env_from->frm_list);
    if (envelope->env_to) addEnvelopeAddresses(header.to, envelope->env_to->to_list);
    if (envelope->env_cc) addEnvelopeAddresses(header.cc, envelope->env_cc->cc_list);
    if (envelope->env_bcc) addEnvelopeAddresses(header.bcc, envelope->env_bcc->bcc_list);
    return header;
}

} // namespace mailheader

} // namespace vantle
