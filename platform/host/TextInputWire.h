#pragma once
// What the host of a field and the keyboard serving it say to each other
// over the text-input socket: one JSON object a line.
//
// Host to keyboard:
//   {"type":"focus","field":n,"traits":{"keyboardType":n,"returnKeyType":n,
//        "autocapitalizationType":n,"autocorrectionType":n,"secureTextEntry":b}}
//   {"type":"state","field":n,"before":s|null,"after":s|null,
//        "selection":[location,length],"applied":k}
//   {"type":"notice","field":n,"name":"textWillChange"|"textDidChange"|
//        "selectionWillChange"|"selectionDidChange"}
//   {"type":"blur","field":n}
// Keyboard to host:
//   {"type":"serving","field":n,"keyboard":identifier}   the keyboard took the field
//   {"type":"insert","field":n,"seq":k,"text":s}
//   {"type":"deleteBackward","field":n,"seq":k}
//   {"type":"adjust","field":n,"seq":k,"offset":n}        UTF-16 units
//   {"type":"nextInputMode","field":n}
//   {"type":"blur","field":n}                             another field took the keyboard
//
// Selections and offsets count UTF-16 units; `applied` is the last `seq` of
// the keyboard's edits the host has applied to the field.

#include "TextInput.h"
#include "TextInputTraits.h"

#include <Error.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sockaddr_un;

namespace vantle::textinput {

// A peer that sends a longer line is cut off: nothing either end sends
// legitimately comes near it.
inline constexpr std::size_t kMaxLineBytes = 1024 * 1024;

// The host sends at most this many UTF-16 units of context on either side of
// the selection, so that a state of even the largest field stays well below
// the line limit (each unit takes at most six bytes of JSON).
inline constexpr std::size_t kMaxContextUnits = 64 * 1024;

enum class Notice { SelectionWillChange, SelectionDidChange, TextWillChange, TextDidChange };

struct Message {
    enum class Type {
        Focus,
        State,
        Notice,
        Blur,
        Serving,
        Insert,
        DeleteBackward,
        Adjust,
        NextInputMode,
    };

    Type type = Type::Blur;
    std::int64_t field = 0;
    TextInputTraits traits;                   // focus
    std::optional<std::string> before, after; // state
    TextRange selection;                      // state
    std::int64_t applied = 0;                 // state
    textinput::Notice notice = textinput::Notice::TextDidChange;
    std::int64_t seq = 0; // insert, deleteBackward, adjust
    std::string text;     // insert; the keyboard's identifier for serving
    int offset = 0;       // adjust

    static Message of(Type type, std::int64_t field) {
        Message m;
        m.type = type;
        m.field = field;
        return m;
    }
    friend bool operator==(const Message&, const Message&) = default;
};

// The message as one line, its newline included.
std::string encode(const Message& message);

// A line without its newline. Anything that is not one of the messages
// above, whole and well typed, is an error (whose text never quotes the
// line: it may carry what the user typed).
std::optional<Message> decode(std::string_view line, Error* error = nullptr);

std::string_view noticeName(Notice notice);

// Gathers bytes from a stream and hands out whole lines.
class LineBuffer {
public:
    // False once a line has grown past kMaxLineBytes without ending; the
    // stream cannot be trusted from then on.
    bool append(std::string_view bytes);
    std::optional<std::string> nextLine();

private:
    std::string pending_;
    std::size_t head_ = 0;      // the first whole line not yet taken
    std::size_t lineStart_ = 0; // where the line still being gathered starts
    std::size_t scanned_ = 0;
};

// At most `limit` UTF-16 units from the start or from the end of a text,
// never half of a surrogate pair.
std::u16string_view headUnits(std::u16string_view units, std::size_t limit);
std::u16string_view tailUnits(std::u16string_view units, std::size_t limit);

// $VANTLE_HOME/run/text-input.sock.
std::filesystem::path defaultSocketPath();

// --- The socket, shared by both ends -------------------------------------------------

enum class ReadEnd { Closed, Failed, TooLong, Malformed };

// Reads messages from the socket until it closes or misbehaves, handing each
// to `deliver` on the reading thread. A stream that misbehaves is shut down
// before this returns, so that its peer sees the end at once.
ReadEnd readMessages(int fd, const std::function<void(Message)>& deliver);
std::string_view describe(ReadEnd end);

// False when the path does not fit a socket address.
bool socketAddress(const std::filesystem::path& path, sockaddr_un& address);

// Writes the whole line; false when the peer is gone or stopped reading.
bool sendLine(int fd, std::string_view line);

// Whether the process at the other end runs as this process's user.
bool peerIsSameUser(int fd, Error* error = nullptr);

// Writes to a peer that stopped reading give up after this long, so that
// neither end's main thread hangs on the other.
inline constexpr int kSendTimeoutSeconds = 5;
void setSendTimeout(int fd);

} // namespace vantle::textinput
