/*
 * Turns text-input messages into lines of JSON and back, and carries those lines over a Unix
 * domain socket. Going out, encode makes a line and sendLine writes it; coming in, readMessages
 * feeds raw chunks to a LineBuffer, passes each whole line to decode and hands the result to the
 * caller's function. Reading is strict: the first line that is too long or malformed ends the
 * stream, because framing and content are no longer reliable after it. The functions keep no state
 * between calls, and they leave the descriptor open for the caller to close.
 */
#include "TextInputWire.h"

#include <Json.h>
#include <Paths.h>
#include <Value.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace vantle::textinput {
namespace {

struct TypeName {
    Message::Type type;
    std::string_view name;
};

// Both directions use this table: typeName looks up the name for encode, and decode matches the
// incoming name against it. A type without an entry would be sent with an empty name, which decode
// turns down as unknown.
constexpr TypeName kTypes[] = {
    {Message::Type::Focus, "focus"},
    {Message::Type::State, "state"},
    {Message::Type::Notice, "notice"},
    {Message::Type::Blur, "blur"},
    {Message::Type::Serving, "serving"},
    {Message::Type::Insert, "insert"},
    {Message::Type::DeleteBackward, "deleteBackward"},
    {Message::Type::Adjust, "adjust"},
    {Message::Type::NextInputMode, "nextInputMode"},
};

// Shared by noticeName and decode in the same way, so a new notice needs its row here to be sent
// and to be understood.
constexpr std::pair<Notice, std::string_view> kNotices[] = {
    {Notice::SelectionWillChange, "selectionWillChange"},
    {Notice::SelectionDidChange, "selectionDidChange"},
    {Notice::TextWillChange, "textWillChange"},
    {Notice::TextDidChange, "textDidChange"},
};

std::string_view typeName(Message::Type type) {
    for (const TypeName& entry : kTypes)
        if (entry.type == type) return entry.name;
    return {};
}

// An absent text is written as null rather than left out, since the reading side treats a missing
// key as an error.
Value optionalText(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value();
}

Value traitsValue(const TextInputTraits& traits) {
    return Value(Dictionary{
        {"keyboardType", static_cast<int>(traits.keyboardType)},
        {"returnKeyType", static_cast<int>(traits.returnKeyType)},
        {"autocapitalizationType", static_cast<int>(traits.autocapitalizationType)},
        {"autocorrectionType", static_cast<int>(traits.autocorrectionType)},
        {"secureTextEntry", traits.secureTextEntry},
    });
}

// Reads the members of one object, remembering the first thing wrong.
class Reader {
public:
    // Keeps only a reference, so the object must outlive the reader.
    explicit Reader(const Value& object) : object_(object) {}

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // Later problems are dropped, so the report names the first one. The text must not be empty,
    // because failed() takes an empty problem to mean that all went well.
    void fail(std::string problem) {
        if (problem_.empty()) problem_ = std::move(problem);
    }

    // Gives 0 on failure instead of stopping, which lets decode read all members in a row and
    // check failed() once at the end. The 0 must not be used before that check.
    std::int64_t integer(std::string_view key, std::int64_t min = INT64_MIN,
                         std::int64_t max = INT64_MAX) {
        const Value* v = object_.find(key);
        if (!v || !v->isInteger()) {
            fail("\"" + std::string(key) + "\" is not an integer");
            return 0;
        }
        if (v->integerValue() < min || v->integerValue() > max) {
            fail("\"" + std::string(key) + "\" is out of range");
            return 0;
        }
        return v->integerValue();
    }

    std::string text(std::string_view key) {
        const Value* v = object_.find(key);
        if (!v || !v->isString()) {
            fail("\"" + std::string(key) + "\" is not a text");
            return {};
        }
        return *v->string();
    }

    // A text or null; missing is an error, as null is a value of its own.
    std::optional<std::string> optionalText(std::string_view key) {
        // A missing key falls through to text(), which records the problem; only an explicit null
        // becomes nullopt.
        const Value* v = object_.find(key);
        if (v && v->isNull()) return std::nullopt;
        return text(key);
    }

private:
    const Value& object_;
    std::string problem_;
};

// Problems are collected in a reader of their own and passed to the outer one with a prefix. A
// focus message whose keyboardType is "x" ends up as: focus: traits: "keyboardType" is not an
// integer.
TextInputTraits readTraits(Reader& outer, const Value* traits) {
    TextInputTraits result;
    if (!traits || !traits->isDictionary()) {
        outer.fail("\"traits\" is not an object");
        return result;
    }
    // A trait the host leaves out keeps its default; a number outside the
    // named values passes through, as the keyboard maps them by number.
    Reader reader(*traits);
    // The default stands in only for an absent key; a key that is present with the wrong type is
    // an error. The INT_MIN to INT_MAX range keeps the cast to int from changing the number.
    auto number = [&](std::string_view key, int fallback) {
        return traits->find(key) ? static_cast<int>(reader.integer(key, INT_MIN, INT_MAX))
                                 : fallback;
    };
    result.keyboardType =
        static_cast<KeyboardType>(number("keyboardType", static_cast<int>(result.keyboardType)));
    result.returnKeyType =
        static_cast<ReturnKeyType>(number("returnKeyType", static_cast<int>(result.returnKeyType)));
    result.autocapitalizationType = static_cast<AutocapitalizationType>(
        number("autocapitalizationType", static_cast<int>(result.autocapitalizationType)));
    result.autocorrectionType = static_cast<AutocorrectionType>(
        number("autocorrectionType", static_cast<int>(result.autocorrectionType)));
    if (const Value* secure = traits->find("secureTextEntry")) {
        // Any sign of a secure field counts as one: a number as well as a flag.
        if (secure->isBool() || secure->isInteger())
            result.secureTextEntry = secure->boolValue();
        else
            reader.fail("\"secureTextEntry\" is not a flag");
    }
    if (reader.failed()) outer.fail("traits: " + reader.problem());
    return result;
}

} // namespace

std::string_view noticeName(Notice notice) {
    for (const auto& [value, name] : kNotices)
        if (value == notice) return name;
    return {};
}

// Writes only the members that belong to the message's type; the others are dropped even when set.
// Blur and NextInputMode carry nothing beyond type and field.
std::string encode(const Message& m) {
    Dictionary object{{"type", typeName(m.type)}, {"field", m.field}};
    switch (m.type) {
    case Message::Type::Focus:
        object["traits"] = traitsValue(m.traits);
        break;
    case Message::Type::State:
        object["before"] = optionalText(m.before);
        object["after"] = optionalText(m.after);
        object["selection"] = Value(Array{m.selection.location, m.selection.length});
        object["applied"] = m.applied;
        break;
    case Message::Type::Notice:
        object["name"] = noticeName(m.notice);
        break;
    case Message::Type::Serving:
        object["keyboard"] = m.text;
        break;
    case Message::Type::Insert:
        object["seq"] = m.seq;
        object["text"] = m.text;
        break;
    case Message::Type::DeleteBackward:
        object["seq"] = m.seq;
        break;
    case Message::Type::Adjust:
        object["seq"] = m.seq;
        object["offset"] = m.offset;
        break;
    case Message::Type::Blur:
    case Message::Type::NextInputMode:
        break;
    }
    std::string line = json::serialize(Value(std::move(object)));
    // The newline marks the end of the message, so the framing rests on the JSON holding no raw
    // newline. A line break inside a text travels as an escape.
    line.push_back('\n');
    return line;
}

std::optional<Message> decode(std::string_view line, Error* error) {
    auto fail = [&](std::string reason) -> std::optional<Message> {
        if (error) *error = Error{"vantle.textinput", 1, "malformed text-input message", reason};
        return std::nullopt;
    };
    const std::optional<Value> parsed = json::parse(line);
    if (!parsed) return fail("not valid JSON");
    if (!parsed->isDictionary()) return fail("not a JSON object");
    const Value* type = parsed->find("type");
    if (!type || !type->isString()) return fail("no message type");

    Message m;
    bool known = false;
    for (const TypeName& entry : kTypes) {
        if (*type->string() == entry.name) {
            m.type = entry.type;
            known = true;
        }
    }
    if (!known) return fail("unknown message type");

    // From here on problems are recorded, not returned, and the message is filled in as far as it
    // goes.
    Reader reader(*parsed);
    m.field = reader.integer("field");
    switch (m.type) {
    case Message::Type::Focus:
        m.traits = readTraits(reader, parsed->find("traits"));
        break;
    case Message::Type::State: {
        m.before = reader.optionalText("before");
        m.after = reader.optionalText("after");
        m.applied = reader.integer("applied");
        const Value* selection = parsed->find("selection");
        const Array* pair = selection ? selection->array() : nullptr;
        // Both numbers are bounded before they are narrowed to int below. [3,2] passes, while [4]
        // and [-1,0] are turned down.
        if (!pair || pair->size() != 2 || !(*pair)[0].isInteger() || !(*pair)[1].isInteger() ||
            (*pair)[0].integerValue() < 0 || (*pair)[1].integerValue() < 0 ||
            (*pair)[0].integerValue() > INT_MAX || (*pair)[1].integerValue() > INT_MAX) {
            reader.fail("\"selection\" is not [location, length]");
            break;
        }
        m.selection = {static_cast<int>((*pair)[0].integerValue()),
                       static_cast<int>((*pair)[1].integerValue())};
        break;
    }
    case Message::Type::Notice: {
        const std::string name = reader.text("name");
        bool found = false;
        for (const auto& [value, noticeText] : kNotices) {
            if (name == noticeText) {
                m.notice = value;
                found = true;
            }
        }
        if (!found && !reader.failed()) reader.fail("unknown notice");
        break;
    }
    case Message::Type::Serving:
        m.text = reader.text("keyboard");
        break;
    case Message::Type::Insert:
        m.seq = reader.integer("seq");
        m.text = reader.text("text");
        break;
    case Message::Type::DeleteBackward:
        m.seq = reader.integer("seq");
        break;
    case Message::Type::Adjust:
        m.seq = reader.integer("seq");
        m.offset = static_cast<int>(reader.integer("offset", INT_MIN, INT_MAX));
        break;
    case Message::Type::Blur:
    case Message::Type::NextInputMode:
        break;
    }
    // The single exit for every problem recorded above; a partly filled message never reaches the
    // caller.
    if (reader.failed()) return fail(std::string(typeName(m.type)) + ": " + reader.problem());
    return m;
}

// Given "ab\ncd" on an empty buffer, the newline at 2 moves lineStart_ to 3 and scanned_ ends at
// 5. The next call searches from 5, so a long line arriving in many chunks is not searched again
// from its start. The limit leaves out the newline: a line of exactly kMaxLineBytes still passes.
bool LineBuffer::append(std::string_view bytes) {
    pending_.append(bytes);
    // Every line that ended was checked as it ended; only the one still
    // being gathered can outgrow the limit.
    for (std::size_t nl; (nl = pending_.find('\n', scanned_)) != std::string::npos;) {
        if (nl - lineStart_ > kMaxLineBytes) return false;
        lineStart_ = scanned_ = nl + 1;
    }
    scanned_ = pending_.size();
    return pending_.size() - lineStart_ <= kMaxLineBytes;
}

std::optional<std::string> LineBuffer::nextLine() {
    // Bytes from head_ up to lineStart_ are whole lines, so the search below is sure to find a
    // newline. When the two are equal, only an unfinished line, or nothing, is left.
    if (head_ >= lineStart_) return std::nullopt;
    const std::size_t nl = pending_.find('\n', head_);
    std::string line = pending_.substr(head_, nl - head_);
    head_ = nl + 1;
    // The whole lines are taken from the front one by one; the buffer moves
    // only once they are all gone.
    if (head_ == lineStart_) {
        pending_.erase(0, head_);
        // The positions must shift with the erased bytes. After "ab" is taken from "ab\ncd", three
        // bytes go, "cd" remains and scanned_ drops from 5 to 2.
        scanned_ -= head_;
        lineStart_ = head_ = 0;
    }
    return line;
}

namespace {
bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
} // namespace

std::u16string_view headUnits(std::u16string_view units, std::size_t limit) {
    if (units.size() <= limit) return units;
    std::size_t n = limit;
    // The text is longer than the limit here, so units[n] exists. With the units 0061 D83D DE00
    // and a limit of 2, the cut would split the pair, so n drops to 1 and only the first unit is
    // returned.
    if (n > 0 && isHighSurrogate(units[n - 1]) && isLowSurrogate(units[n])) --n;
    return units.substr(0, n);
}

std::u16string_view tailUnits(std::u16string_view units, std::size_t limit) {
    if (units.size() <= limit) return units;
    std::size_t start = units.size() - limit;
    // Moves forward past the orphaned half, so the result is one unit shorter than the limit,
    // never longer. The text exceeds the limit, so start is at least 1 and units[start - 1]
    // exists.
    if (isLowSurrogate(units[start]) && isHighSurrogate(units[start - 1])) ++start;
    return units.substr(start);
}

std::filesystem::path defaultSocketPath() {
    return paths::home() / "run" / "text-input.sock";
}

// Blocks the calling thread until the stream ends. An unfinished line left in the buffer when the
// peer closes is discarded without being decoded.
ReadEnd readMessages(int fd, const std::function<void(Message)>& deliver) {
    LineBuffer buffer;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) return ReadEnd::Closed;
        if (n < 0) return ReadEnd::Failed;
        if (!buffer.append(std::string_view(chunk, static_cast<std::size_t>(n)))) {
            ::shutdown(fd, SHUT_RDWR);
            return ReadEnd::TooLong;
        }
        // Taking every whole line before the next read leaves at most one unfinished line in the
        // buffer, which bounds it to about the line limit plus one chunk. The next read waits
        // until deliver has returned for each of them.
        while (std::optional<std::string> line = buffer.nextLine()) {
            std::optional<Message> message = decode(*line);
            if (!message) {
                ::shutdown(fd, SHUT_RDWR);
                return ReadEnd::Malformed;
            }
            deliver(std::move(*message));
        }
    }
}

std::string_view describe(ReadEnd end) {
    switch (end) {
    case ReadEnd::Closed:
        return "the peer closed the connection";
    case ReadEnd::Failed:
        return "reading failed";
    case ReadEnd::TooLong:
        // The figure repeats kMaxLineBytes in words and has to change with it.
        return "a line longer than 1 MiB";
    case ReadEnd::Malformed:
        return "a malformed message";
    }
    return {};
}

bool socketAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // The path needs room for its terminating zero as well, so one that exactly fills sun_path is
    // refused.
    if (text.empty() || text.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// A single send may take only part of the line, so the loop drops what went out and goes on with
// the rest. After false, part of the line may already have reached the peer; another line on the
// same socket would run into that fragment.
bool sendLine(int fd, std::string_view line) {
    while (!line.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would by default end the process. A send that times out also returns an error and ends
        // the loop.
        const ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        line.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The kernel supplies these credentials, not the peer's messages. Failing to read them counts as a
// refusal, with the system's error in place of code 2.
bool peerIsSameUser(int fd, Error* error) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        if (error) *error = posixError(errno, "read the credentials of", "a text-input peer");
        return false;
    }
    if (credentials.uid != ::geteuid()) {
        if (error)
            *error = Error{"vantle.textinput", 2, "a text-input peer of another user was refused",
                           "user " + std::to_string(credentials.uid)};
        return false;
    }
    return true;
}

// Needed before sendLine on a blocking socket, which could otherwise wait without end once the
// peer's buffer is full. The time applies to each send call, so a long line that goes out in
// pieces may take longer in all.
void setSendTimeout(int fd) {
    timeval timeout{};
    timeout.tv_sec = kSendTimeoutSeconds;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

} // namespace vantle::textinput
