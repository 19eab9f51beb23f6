/*
 * Reads folders and messages from an IMAP server over TLS through libetpan, one blocking call at a
 * time. A request goes through select() or login(), which connect and sign in when there is no
 * session, then runs the libetpan call and copies the answer into types of its own. A failed call
 * goes to failure(), which turns the code into an error and drops connections that can no longer
 * be used, so that the next request starts a new one. interrupt() can cut in from another thread
 * by way of a flag, a wake descriptor and the socket number guarded by socketMutex_.
 */
#include "IMAPConnection.h"

#include "CertificateVerifier.h"
#include "EtpanList.h"
#include "MailError.h"
#include "MailHeaderDecoding.h"

#include <libetpan/libetpan.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <memory>

namespace vantle {

namespace {

using Clock = std::chrono::steady_clock;

// Copies the server's last response text, empty when there is none. Call it before disconnect(),
// which frees the session that holds it.
std::string serverText(mailimap* imap) {
    return imap && imap->imap_response ? std::string(imap->imap_response) : std::string();
}

bool isIPAddress(const std::string& host) {
    unsigned char buffer[16];
    return ::inet_pton(AF_INET, host.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

// Names the server for TLS (SNI), which takes host names only.
void nameServer(mailstream_ssl_context* context, void* data) {
    auto* host = static_cast<std::string*>(data);
    if (!host->empty()) ::mailstream_ssl_set_server_name(context, host->data());
}

// Copies each certificate's DER bytes into a string of its own, by length because DER can hold
// zero bytes, then gives the array back to libetpan. No chain gives an empty vector.
std::vector<std::string> certificateChain(mailstream* stream) {
    std::vector<std::string> chain;
    carray* certificates = ::mailstream_get_certificate_chain(stream);
    if (!certificates) return chain;
    for (unsigned i = 0; i < carray_count(certificates); ++i) {
        auto* der = static_cast<MMAPString*>(carray_get(certificates, i));
        chain.emplace_back(der->str, der->len);
    }
    ::mailstream_certificate_chain_free(certificates);
    return chain;
}

bool equalsIgnoringCase(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

// Maps the folder attributes that libetpan leaves as names. The backslash may be there or not,
// case does not matter, and an unknown name gives None.
IMAPFolderFlag extensionFlag(const char* name) {
    if (*name == '\\') ++name;
    static constexpr std::pair<const char*, IMAPFolderFlag> kFlags[] = {
        {"HasChildren", IMAPFolderFlag::HasChildren}, {"HasNoChildren", IMAPFolderFlag::HasNoChildren},
        {"All", IMAPFolderFlag::All},                 {"Archive", IMAPFolderFlag::Archive},
        {"Drafts", IMAPFolderFlag::Drafts},           {"Flagged", IMAPFolderFlag::Flagged},
        {"Junk", IMAPFolderFlag::Junk},               {"Sent", IMAPFolderFlag::Sent},
        {"Trash", IMAPFolderFlag::Trash},             {"NonExistent", IMAPFolderFlag::NoSelect},
    };
    for (const auto& [flagName, flag] : kFlags)
        if (equalsIgnoringCase(name, flagName)) return flag;
    return IMAPFolderFlag::None;
}

// The server's name for the folder is copied as it is, so path can go back to select() unchanged.
// Flags come from two places, the single selectability flag and the list of the others, and are
// combined with |.
IMAPFolder folderFrom(const mailimap_mailbox_list* list) {
    IMAPFolder folder;
    folder.path = list->mb_name ? list->mb_name : "";
    folder.delimiter = list->mb_delimiter;
    const mailimap_mbx_list_flags* flags = list->mb_flag;
    if (!flags) return folder;
    if (flags->mbf_type == MAILIMAP_MBX_LIST_FLAGS_SFLAG) {
        switch (flags->mbf_sflag) {
        case MAILIMAP_MBX_LIST_SFLAG_MARKED: folder.flags = folder.flags | IMAPFolderFlag::Marked; break;
        case MAILIMAP_MBX_LIST_SFLAG_UNMARKED: folder.flags = folder.flags | IMAPFolderFlag::Unmarked; break;
        case MAILIMAP_MBX_LIST_SFLAG_NOSELECT: folder.flags = folder.flags | IMAPFolderFlag::NoSelect; break;
        default: break;
        }
    }
    for (const auto* flag : etpan::listOf<mailimap_mbx_list_oflag>(flags->mbf_oflags)) {
        if (flag->of_type == MAILIMAP_MBX_LIST_OFLAG_NOINFERIORS)
            folder.flags = folder.flags | IMAPFolderFlag::NoInferiors;
        else if (flag->of_type == MAILIMAP_MBX_LIST_OFLAG_FLAG_EXT && flag->of_flag_ext)
            folder.flags = folder.flags | extensionFlag(flag->of_flag_ext);
    }
    return folder;
}

// Copies the fields in order into the Internet message date that mailheader::setDate reads, so the
// conversion is left to that function. The header here only carries the result back.
std::optional<std::chrono::sys_seconds> timeFrom(const mailimap_date_time* date) {
    if (!date) return std::nullopt;
    mailimf_date_time imf{date->dt_day, date->dt_month, date->dt_year, date->dt_hour,
                          date->dt_min, date->dt_sec,   date->dt_zone};
    MessageHeader header;
    mailheader::setDate(header, &imf);
    return header.date;
}

IMAPMessageFlag flagsFrom(const mailimap_msg_att_dynamic* dynamic) {
    IMAPMessageFlag flags = IMAPMessageFlag::None;
    if (!dynamic) return flags;
    for (const auto* fetched : etpan::listOf<mailimap_flag_fetch>(dynamic->att_list)) {
        if (fetched->fl_type != MAILIMAP_FLAG_FETCH_OTHER || !fetched->fl_flag) continue;
        switch (fetched->fl_flag->fl_type) {
        case MAILIMAP_FLAG_SEEN: flags = flags | IMAPMessageFlag::Seen; break;
        case MAILIMAP_FLAG_ANSWERED: flags = flags | IMAPMessageFlag::Answered; break;
        case MAILIMAP_FLAG_FLAGGED: flags = flags | IMAPMessageFlag::Flagged; break;
        case MAILIMAP_FLAG_DELETED: flags = flags | IMAPMessageFlag::Deleted; break;
        case MAILIMAP_FLAG_DRAFT: flags = flags | IMAPMessageFlag::Draft; break;
        default: break;
        }
    }
    return flags;
}

std::string lowercase(std::string text) {
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F can be
    // negative.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Fills in size and charset. Parameter names compare without case; if charset is given twice the
// last one stays, and without one part.charset keeps its default.
void describeFields(IMAPPart& part, const mailimap_body_fields* fields) {
    if (!fields) return;
    part.size = fields->bd_size;
    if (!fields->bd_parameter) return;
    for (const auto* parameter : etpan::listOf<mailimap_single_body_fld_param>(fields->bd_parameter->pa_list)) {
        if (parameter->pa_name && parameter->pa_value && equalsIgnoringCase(parameter->pa_name, "charset"))
            part.charset = parameter->pa_value;
    }
}

// libetpan keeps the common top-level types as codes; other types come as a name, and a missing
// name gives an empty string.
std::string basicType(const mailimap_media_basic* media) {
    switch (media->med_type) {
    case MAILIMAP_MEDIA_BASIC_APPLICATION: return "application";
    case MAILIMAP_MEDIA_BASIC_AUDIO: return "audio";
    case MAILIMAP_MEDIA_BASIC_IMAGE: return "image";
    case MAILIMAP_MEDIA_BASIC_MESSAGE: return "message";
    case MAILIMAP_MEDIA_BASIC_VIDEO: return "video";
    default: return media->med_basic_type ? media->med_basic_type : "";
    }
}

// Leaves of a BODYSTRUCTURE in order, named as body sections name them.
void collectParts(std::vector<IMAPPart>& parts, const mailimap_body* body, const std::string& id, int depth) {
    // The walk covers depths 0 to 32 and drops what lies deeper, which bounds the recursion
    // whatever the server sends.
    if (!body || depth > 32) return;
    if (body->bd_type == MAILIMAP_BODY_MPART && body->bd_data.bd_body_mpart) {
        int index = 0;
        for (const auto* child : etpan::listOf<mailimap_body>(body->bd_data.bd_body_mpart->bd_list)) {
            // Numbers count from 1 in each multipart and advance even for a child that yields no
            // part, to stay in step with the server's. A message with text and HTML inside a first
            // multipart and a file after it gives 1.1, 1.2 and 2.
            std::string number = std::to_string(++index);
            collectParts(parts, child, id.empty() ? number : id + "." + number, depth + 1);
        }
        return;
    }
    const mailimap_body_type_1part* single = body->bd_data.bd_body_1part;
    if (body->bd_type != MAILIMAP_BODY_1PART || !single) return;
    IMAPPart part;
    // A message that is not multipart has its whole body as section 1.
    part.partID = id.empty() ? "1" : id;
    switch (single->bd_type) {
    case MAILIMAP_BODY_TYPE_1PART_TEXT:
        if (!single->bd_data.bd_type_text) return;
        part.mimeType = "text/" + std::string(single->bd_data.bd_type_text->bd_media_text);
        describeFields(part, single->bd_data.bd_type_text->bd_fields);
        break;
    case MAILIMAP_BODY_TYPE_1PART_BASIC:
        if (!single->bd_data.bd_type_basic || !single->bd_data.bd_type_basic->bd_media_basic) return;
        part.mimeType = basicType(single->bd_data.bd_type_basic->bd_media_basic) + "/" +
                        single->bd_data.bd_type_basic->bd_media_basic->med_subtype;
        describeFields(part, single->bd_data.bd_type_basic->bd_fields);
        break;
    case MAILIMAP_BODY_TYPE_1PART_MSG:
        if (!single->bd_data.bd_type_msg) return;
        // An attached message counts as one leaf; its own parts are not listed.
        part.mimeType = "message/rfc822";
        describeFields(part, single->bd_data.bd_type_msg->bd_fields);
        break;
    default:
        return;
    }
    part.mimeType = lowercase(part.mimeType);
    parts.push_back(std::move(part));
}

// Gathers one FETCH answer into a message. The server chooses the order of the items, so no case
// may rely on another having run, and an item that did not come leaves its field at the default.
IMAPMessage messageFrom(const mailimap_msg_att* attributes) {
    IMAPMessage message;
    message.sequenceNumber = attributes->att_number;
    std::optional<std::string> subject;
    for (const auto* item : etpan::listOf<mailimap_msg_att_item>(attributes->att_list)) {
        if (item->att_type == MAILIMAP_MSG_ATT_ITEM_DYNAMIC) {
            message.flags = flagsFrom(item->att_data.att_dyn);
            continue;
        }
        if (item->att_type != MAILIMAP_MSG_ATT_ITEM_STATIC || !item->att_data.att_static) continue;
        const mailimap_msg_att_static* value = item->att_data.att_static;
        switch (value->att_type) {
        case MAILIMAP_MSG_ATT_UID:
            message.uid = value->att_data.att_uid;
            break;
        case MAILIMAP_MSG_ATT_ENVELOPE:
            message.header = mailheader::fromEnvelope(value->att_data.att_env);
            break;
        case MAILIMAP_MSG_ATT_INTERNALDATE:
            message.internalDate = timeFrom(value->att_data.att_internal_date);
            break;
        case MAILIMAP_MSG_ATT_BODYSTRUCTURE:
            collectParts(message.parts, value->att_data.att_bodystructure, "", 0);
            break;
        case MAILIMAP_MSG_ATT_BODY_SECTION:
            if (value->att_data.att_body_section && value->att_data.att_body_section->sec_body_part) {
                const mailimap_msg_att_body_section* section = value->att_data.att_body_section;
                // The section is the Subject field that subjectHeaderAttribute() asked for. It is
                // parsed as a small header block, and one that does not parse is ignored.
                std::size_t index = 0;
                mailimf_fields* fields = nullptr;
                if (::mailimf_fields_parse(section->sec_body_part, section->sec_length, &index, &fields) ==
                    MAILIMF_NO_ERROR) {
                    subject = mailheader::fromFields(fields).subject;
                    ::mailimf_fields_free(fields);
                }
            }
            break;
        default:
            break;
        }
    }
    // Set last because the envelope case replaces the whole header: a subject stored inside the
    // loop would be lost if the envelope came second.
    if (subject) message.header.subject = std::move(*subject);
    return message;
}

struct FetchProgress {
    const std::function<void(unsigned)>* report;
    unsigned received = 0;
};

// libetpan calls its items progress once a message, with no counts of its own.
void countFetched(size_t, size_t, void* context) {
    auto* progress = static_cast<FetchProgress*>(context);
    ++progress->received;
    if (*progress->report) (*progress->report)(progress->received);
}

template <class T, void (*Free)(T*)>
struct Freeing {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};
using SetPtr = std::unique_ptr<mailimap_set, Freeing<mailimap_set, mailimap_set_free>>;
using FetchTypePtr = std::unique_ptr<mailimap_fetch_type, Freeing<mailimap_fetch_type, mailimap_fetch_type_free>>;

// Frees the FETCH answers together with the list, so what is needed must be copied before the
// owner goes out of scope.
struct FetchListDeleter {
    void operator()(clist* list) const {
        if (list) ::mailimap_fetch_list_free(list);
    }
};
using FetchListPtr = std::unique_ptr<clist, FetchListDeleter>;

struct MailboxListDeleter {
    void operator()(clist* list) const {
        if (list) ::mailimap_list_result_free(list);
    }
};

// Takes over attribute: it ends up in type or is freed here. Null is accepted and gives false, so
// the result of a constructor that failed can be passed straight in.
bool addAttribute(mailimap_fetch_type* type, mailimap_fetch_att* attribute) {
    if (!attribute) return false;
    if (::mailimap_fetch_type_new_fetch_att_list_add(type, attribute) != MAILIMAP_NO_ERROR) {
        ::mailimap_fetch_att_free(attribute);
        return false;
    }
    return true;
}

// Builds a request for the Subject header field alone, as BODY.PEEK so that the message is not
// marked as read. Ownership moves outward step by step: the string into the list, the list into
// the header list, that into the section, the section into the attribute. Each failure frees the
// outermost object made so far; the string is freed by hand only while it sits in the bare list,
// which does not own its contents.
mailimap_fetch_att* subjectHeaderAttribute() {
    clist* names = ::clist_new();
    if (!names) return nullptr;
    char* subject = ::strdup("Subject");
    if (!subject || clist_append(names, subject) != 0) {
        std::free(subject);
        ::clist_free(names);
        return nullptr;
    }
    mailimap_header_list* headers = ::mailimap_header_list_new(names);
    if (!headers) {
        std::free(subject);
        ::clist_free(names);
        return nullptr;
    }
    mailimap_section* section = ::mailimap_section_new_header_fields(headers);
    if (!section) {
        ::mailimap_header_list_free(headers);
        return nullptr;
    }
    mailimap_fetch_att* attribute = ::mailimap_fetch_att_new_body_peek_section(section);
    if (!attribute) ::mailimap_section_free(section);
    return attribute;
}

} // namespace

// The descriptor does not block, so neither the write in interrupt() nor the reads in
// clearInterrupt() can hang. If it cannot be made it is -1, and poll() passes over negative
// descriptors.
IMAPConnection::IMAPConnection() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

IMAPConnection::~IMAPConnection() {
    disconnect();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void IMAPConnection::setSettings(IMAPConnectionSettings settings) { settings_ = std::move(settings); }

// The flag goes up before anything is woken, so that whoever wakes finds it set. The wake
// descriptor ends a poll() in openSocket(), and the shutdown ends a call blocked inside libetpan.
// The descriptor stays readable, so later connects are cancelled too, until clearInterrupt()
// drains it.
void IMAPConnection::interrupt() {
    interrupted_ = true;
    if (wakeFd_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
    }
    std::lock_guard lock(socketMutex_);
    // Every blocking read, write and handshake on the socket fails at once.
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);
}

void IMAPConnection::clearInterrupt() {
    interrupted_ = false;
    std::uint64_t value;
    if (wakeFd_ >= 0)
        while (::read(wakeFd_, &value, sizeof value) > 0) {
        }
}

// The flag is checked under the lock after the number is stored. An interrupt() that took the lock
// earlier has left its flag to be seen here; a later one finds the socket itself.
void IMAPConnection::publishSocket(int fd) {
    std::lock_guard lock(socketMutex_);
    socket_ = fd;
    if (interrupted_) ::shutdown(fd, SHUT_RDWR);
}

void IMAPConnection::closeSocket(int fd) {
    std::lock_guard lock(socketMutex_);
    // The number is forgotten before it is closed, under the lock, since the system may hand the
    // same number to another file at once.
    if (socket_ == fd) socket_ = -1;
    ::close(fd);
}

// libetpan and GnuTLS time their waits with clocks of their own, which may
// end a wait a little before ours says it has lasted the timeout.
bool IMAPConnection::lastedTimeout(Clock::duration waited) const { return waited * 20 >= settings_.timeout * 19; }

template <class Call>
int IMAPConnection::timed(Call&& call) {
    auto start = Clock::now();
    int result = call();
    // failure() reads this to tell a timeout from a broken stream, so a libetpan call whose code
    // goes there must run through timed(). With a timeout of 30 s, 28.5 s or more counts as one.
    lastCall_ = Clock::now() - start;
    return result;
}

// Does nothing more than reset the state when there is no session, and leaves the object ready for
// login(). The folder is forgotten because a new session has none selected.
void IMAPConnection::disconnect() {
    loggedIn_ = false;
    selectedFolder_.clear();
    if (!imap_) return;
    // Held while the socket closes, so that interrupt() never shuts down a
    // descriptor number that has been handed out again.
    std::lock_guard lock(socketMutex_);
    if (imap_->imap_stream) {
        ::mailstream_close(imap_->imap_stream);
        imap_->imap_stream = nullptr;
    }
    ::mailimap_free(imap_);
    imap_ = nullptr;
    socket_ = -1;
}

Error IMAPConnection::failure(int code, const std::string& what) {
    // An interrupt shows up as whatever error the shut socket caused, so the flag is looked at
    // before the code.
    if (interrupted_) {
        disconnect();
        return mailError(MailErrorCode::Cancelled, "The mail operation was cancelled.");
    }
    switch (code) {
    case MAILIMAP_ERROR_STREAM:
    case MAILIMAP_ERROR_CONNECTION_REFUSED:
    case MAILIMAP_ERROR_FATAL:
    case MAILIMAP_ERROR_SSL: {
        // libetpan reports a read that waited out the timeout as a broken
        // stream; a call that lasted the whole timeout is taken for one.
        bool timedOut = lastedTimeout(lastCall_);
        disconnect();
        if (timedOut)
            return mailError(MailErrorCode::Timeout, "The mail server did not answer in time.",
                             what + " waited " + std::to_string(settings_.timeout.count()) + " s");
        return mailError(MailErrorCode::Connection, "The connection to the mail server was lost.", what);
    }
    // After an answer that could not be read, the place in the stream is unknown, and later
    // answers could be taken for those to the wrong request.
    case MAILIMAP_ERROR_PARSE:
    case MAILIMAP_ERROR_PROTOCOL:
    case MAILIMAP_ERROR_BAD_STATE:
        disconnect();
        return mailError(MailErrorCode::Parse, "The mail server's answer could not be read.", what);
    // Here the server has answered and merely refused, so the session is kept at this point and
    // its last response serves as the details.
    case MAILIMAP_ERROR_LOGIN:
    case MAILIMAP_ERROR_SASL:
        return mailError(MailErrorCode::Authentication, "The mail server refused the sign-in.", serverText(imap_));
    case MAILIMAP_ERROR_EXAMINE:
    case MAILIMAP_ERROR_SELECT:
        return mailError(MailErrorCode::NonExistentFolder, "The mail folder could not be opened.",
                         serverText(imap_));
    default:
        return mailError(MailErrorCode::Server, "The mail server refused the request.",
                         what + (serverText(imap_).empty() ? "" : ": " + serverText(imap_)));
    }
}

// Tries the host's addresses in turn and gives back the first that connects, in blocking mode. fd
// is set only on success. When none connects, the error of the last one tried is returned.
MaybeError IMAPConnection::openSocket(int& fd) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(settings_.port);
    if (int rc = ::getaddrinfo(settings_.hostname.c_str(), port.c_str(), &hints, &found); rc != 0)
        return mailError(MailErrorCode::Connection, "The mail server " + settings_.hostname + " could not be found.",
                         ::gai_strerror(rc));
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, ::freeaddrinfo);

    // One deadline serves all addresses and starts after the name lookup: with 30 s, an address
    // that used 20 leaves 10 for the next.
    auto deadline = Clock::now() + settings_.timeout;
    MaybeError last;
    for (addrinfo* address = found; address; address = address->ai_next) {
        // Non-blocking, so that connect() returns at once and the wait can be ended by the timeout
        // or by the wake descriptor.
        int s = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                         address->ai_protocol);
        if (s < 0) {
            last = mailError(MailErrorCode::Connection, "The mail server could not be reached.", std::strerror(errno));
            continue;
        }
        publishSocket(s);
        int rc = ::connect(s, address->ai_addr, address->ai_addrlen);
        int error = rc == 0 ? 0 : errno;
        if (error == EINPROGRESS) {
            pollfd fds[2] = {{s, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // A negative time would make poll() wait without end, hence the floor of 0.
            int ready = ::poll(fds, 2, static_cast<int>(std::max<long long>(0, left.count())));
            if (interrupted_) {
                closeSocket(s);
                return mailError(MailErrorCode::Cancelled, "The mail operation was cancelled.");
            }
            if (ready == 0) {
                closeSocket(s);
                last = mailError(MailErrorCode::Timeout, "The mail server did not answer in time.", "connect");
                continue;
            }
            // A writable socket means only that the attempt is over; SO_ERROR says whether it
            // succeeded.
            socklen_t length = sizeof error;
            if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
        }
        if (error != 0) {
            closeSocket(s);
            last = mailError(MailErrorCode::Connection, "The mail server could not be reached.", std::strerror(error));
            continue;
        }
        // An interrupt that came before the socket was connected shut down
        // nothing (shutdown of an unconnected socket is a no-op), and a
        // connect that completed at once never polled the wake descriptor:
        // look again now that a later interrupt's shutdown would take.
        if (interrupted_) {
            closeSocket(s);
            return mailError(MailErrorCode::Cancelled, "The mail operation was cancelled.");
        }
        // libetpan's TLS layer wants a blocking socket to start from.
        ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) & ~O_NONBLOCK);
        fd = s;
        return std::nullopt;
    }
    return last ? last : mailError(MailErrorCode::Connection, "The mail server could not be reached.");
}

// Opens the socket, makes the TLS handshake, checks the certificate and reads the greeting, in
// that order; signing in is left to login(). Any session there was is dropped first.
MaybeError IMAPConnection::connect() {
    disconnect();
    // libetpan's own stream log (a file in the working folder) stays off:
    // it would hold every byte sent, the sign-in included.
    mailstream_debug = 0;

    int fd = -1;
    if (MaybeError error = openSocket(fd)) return error;

    // Only SNI goes without an IP address; the certificate check below still gets the hostname as
    // it was set.
    std::string serverName = isIPAddress(settings_.hostname) ? std::string() : settings_.hostname;
    auto start = Clock::now();
    mailstream* stream = ::mailstream_ssl_open_with_callback_timeout(
        fd, static_cast<time_t>(settings_.timeout.count()), nameServer, &serverName);
    if (!stream) {
        bool timedOut = lastedTimeout(Clock::now() - start);
        closeSocket(fd);
        if (interrupted_) return mailError(MailErrorCode::Cancelled, "The mail operation was cancelled.");
        if (timedOut) return mailError(MailErrorCode::Timeout, "The mail server did not answer in time.", "TLS handshake");
        return mailError(MailErrorCode::TLSHandshake, "A secure connection to the mail server could not be made.");
    }

    // Nothing is sent on the connection before the server has shown a
    // certificate that is good for the host dialled.
    if (MaybeError error = verifyServerCertificate(certificateChain(stream), settings_.hostname, settings_.caFile)) {
        // imap_ does not exist yet, so disconnect() would not close this stream; it is closed here
        // under the same lock.
        std::lock_guard lock(socketMutex_);
        ::mailstream_close(stream);
        socket_ = -1;
        return error;
    }

    imap_ = ::mailimap_new(0, nullptr);
    if (!imap_) {
        std::lock_guard lock(socketMutex_);
        ::mailstream_close(stream);
        socket_ = -1;
        return mailError(MailErrorCode::Connection, "The mail connection could not be set up.");
    }
    ::mailimap_set_timeout(imap_, static_cast<time_t>(settings_.timeout.count()));
    int rc = timed([&] { return ::mailimap_connect(imap_, stream); });
    // A greeting may leave the session signed in already; login() then skips authentication.
    if (rc != MAILIMAP_NO_ERROR_NON_AUTHENTICATED && rc != MAILIMAP_NO_ERROR_AUTHENTICATED) {
        Error error = failure(rc, "greeting");
        disconnect();
        return error;
    }
    return std::nullopt;
}

// Makes sure there is a signed-in session, and does nothing if there is one. Requests pass through
// here directly or by way of select(), so a connection dropped by failure() is replaced on the
// next one.
MaybeError IMAPConnection::login() {
    if (loggedIn_ && imap_) return std::nullopt;
    if (settings_.hostname.empty()) return mailError(MailErrorCode::InvalidArgument, "No mail server is set.");
    if (settings_.username.empty() || settings_.oAuth2Token.empty())
        return mailError(MailErrorCode::Authentication, "No mail account or token is set.");
    if (MaybeError error = connect()) return error;
    if (imap_->imap_state != MAILIMAP_STATE_AUTHENTICATED) {
        int rc = timed([&] {
            return ::mailimap_oauth2_authenticate(imap_, settings_.username.c_str(), settings_.oAuth2Token.c_str());
        });
        if (rc != MAILIMAP_NO_ERROR) {
            // The session is dropped after a refusal too, so the next attempt starts from a new
            // connection.
            Error error = failure(rc, "authenticate");
            disconnect();
            return error;
        }
    }
    loggedIn_ = true;
    return std::nullopt;
}

MaybeError IMAPConnection::select(const std::string& folder) {
    // This comes before the comparison because a reconnect clears selectedFolder_: a folder opened
    // in the old session must not be taken for open in the new one.
    if (MaybeError error = login()) return error;
    if (selectedFolder_ == folder) return std::nullopt;
    // A failed EXAMINE leaves no folder selected on the server, so the old name must be gone
    // before the call.
    selectedFolder_.clear();
    // Read-only: reading mail never changes its flags.
    int rc = timed([&] { return ::mailimap_examine(imap_, folder.c_str()); });
    if (rc != MAILIMAP_NO_ERROR) return failure(rc, "examine");
    selectedFolder_ = folder;
    return std::nullopt;
}

MailResult<std::vector<IMAPFolder>> IMAPConnection::folders() {
    MailResult<std::vector<IMAPFolder>> result;
    if ((result.error = login())) return result;
    clist* list = nullptr;
    int rc = timed([&] { return ::mailimap_list(imap_, "", "*", &list); });
    std::unique_ptr<clist, MailboxListDeleter> owner(list);
    if (rc != MAILIMAP_NO_ERROR) {
        result.error = failure(rc, "list");
        return result;
    }
    for (const auto* mailbox : etpan::listOf<mailimap_mailbox_list>(list)) result.value.push_back(folderFrom(mailbox));
    return result;
}

MailResult<IMAPFolderInfo> IMAPConnection::folderInfo(const std::string& folder) {
    MailResult<IMAPFolderInfo> result;
    selectedFolder_.clear(); // counts are read afresh
    if ((result.error = select(folder))) return result;
    const mailimap_selection_info* selection = imap_->imap_selection_info;
    // The numbers come from the answer to the EXAMINE that select() has just sent, having found no
    // folder marked as open. A message count the server left out reads as 0.
    if (selection) {
        result.value.messageCount = selection->sel_has_exists ? selection->sel_exists : 0;
        result.value.uidNext = selection->sel_uidnext;
        result.value.uidValidity = selection->sel_uidvalidity;
    }
    return result;
}

// first and last are message sequence numbers, which begin at 1, and both ends are included. The
// UID is requested whatever the kinds, so that a message can be fetched later with
// fetchMessageData().
MailResult<std::vector<IMAPMessage>> IMAPConnection::fetchMessages(const std::string& folder,
                                                                  IMAPMessagesRequestKind kinds, std::uint32_t first,
                                                                  std::uint32_t last,
                                                                  const std::function<void(unsigned)>& progress) {
    MailResult<std::vector<IMAPMessage>> result;
    if (first == 0 || last < first) {
        result.error = mailError(MailErrorCode::InvalidArgument, "The range of messages is empty.",
                                 std::to_string(first) + ":" + std::to_string(last));
        return result;
    }
    if ((result.error = select(folder))) return result;

    SetPtr set(::mailimap_set_new_interval(first, last));
    FetchTypePtr type(::mailimap_fetch_type_new_fetch_att_list_empty());
    bool built = set && type && addAttribute(type.get(), ::mailimap_fetch_att_new_uid());
    using Kind = IMAPMessagesRequestKind;
    if (built && includes(kinds, Kind::Flags)) built = addAttribute(type.get(), ::mailimap_fetch_att_new_flags());
    if (built && includes(kinds, Kind::Headers)) built = addAttribute(type.get(), ::mailimap_fetch_att_new_envelope());
    if (built && includes(kinds, Kind::Structure))
        built = addAttribute(type.get(), ::mailimap_fetch_att_new_bodystructure());
    if (built && includes(kinds, Kind::InternalDate))
        built = addAttribute(type.get(), ::mailimap_fetch_att_new_internaldate());
    if (built && includes(kinds, Kind::HeaderSubject)) built = addAttribute(type.get(), subjectHeaderAttribute());
    if (!built) {
        result.error = mailError(MailErrorCode::Server, "The message fetch could not be built.");
        return result;
    }

    // counter lives in this stack frame, so the callback is taken off below before the function
    // returns, and before failure() can free the session.
    FetchProgress counter{&progress};
    ::mailimap_set_progress_callback(imap_, nullptr, countFetched, &counter);
    clist* list = nullptr;
    int rc = timed([&] { return ::mailimap_fetch(imap_, set.get(), type.get(), &list); });
    FetchListPtr owner(list);
    if (imap_) ::mailimap_set_progress_callback(imap_, nullptr, nullptr, nullptr);
    if (rc != MAILIMAP_NO_ERROR) {
        result.error = failure(rc, "fetch");
        return result;
    }
    for (const auto* attributes : etpan::listOf<mailimap_msg_att>(list)) result.value.push_back(messageFrom(attributes));
    return result;
}

// Fetches one whole message by UID, as BODY.PEEK[] so that it is not marked as read. An empty
// message gives an empty string without an error; a UID that is gone gives NotFound.
MailResult<std::string> IMAPConnection::fetchMessageData(const std::string& folder, std::uint32_t uid) {
    MailResult<std::string> result;
    if (uid == 0) {
        result.error = mailError(MailErrorCode::InvalidArgument, "A message UID is never 0.");
        return result;
    }
    if ((result.error = select(folder))) return result;
    SetPtr set(::mailimap_set_new_single(uid));
    FetchTypePtr type(::mailimap_fetch_type_new_fetch_att_list_empty());
    mailimap_section* whole = ::mailimap_section_new(nullptr);
    mailimap_fetch_att* body = whole ? ::mailimap_fetch_att_new_body_peek_section(whole) : nullptr;
    if (whole && !body) ::mailimap_section_free(whole);
    if (!set || !type || !addAttribute(type.get(), body)) {
        result.error = mailError(MailErrorCode::Server, "The message fetch could not be built.");
        return result;
    }
    clist* list = nullptr;
    // UID FETCH answers carry the UID without being asked, which the matching below relies on.
    int rc = timed([&] { return ::mailimap_uid_fetch(imap_, set.get(), type.get(), &list); });
    FetchListPtr owner(list);
    if (rc != MAILIMAP_NO_ERROR) {
        result.error = failure(rc, "uid fetch");
        return result;
    }
    for (const auto* attributes : etpan::listOf<mailimap_msg_att>(list)) {
        // Both values are gathered before they are judged, because UID and body can come in either
        // order.
        std::uint32_t fetchedUID = 0;
        const mailimap_msg_att_body_section* section = nullptr;
        for (const auto* entry : etpan::listOf<mailimap_msg_att_item>(attributes->att_list)) {
            if (entry->att_type != MAILIMAP_MSG_ATT_ITEM_STATIC || !entry->att_data.att_static) continue;
            if (entry->att_data.att_static->att_type == MAILIMAP_MSG_ATT_UID)
                fetchedUID = entry->att_data.att_static->att_data.att_uid;
            else if (entry->att_data.att_static->att_type == MAILIMAP_MSG_ATT_BODY_SECTION)
                section = entry->att_data.att_static->att_data.att_body_section;
        }
        // A server may add unasked FETCH answers for other messages.
        if (fetchedUID != uid || !section) continue;
        if (section->sec_body_part) result.value.assign(section->sec_body_part, section->sec_length);
        return result;
    }
    // A UID FETCH for a UID the folder does not have is no error in IMAP, so a missing message
    // shows only as an answer without a match.
    result.error = mailError(MailErrorCode::NotFound, "The message is no longer on the mail server.",
                             "UID " + std::to_string(uid));
    return result;
}

} // namespace vantle
