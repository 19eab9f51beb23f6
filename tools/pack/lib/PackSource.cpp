/*
 * Reads a folder of language pack sources into a PackSource, refusing malformed input with a
 * SourceError that names the file and, where one is to blame, the line. readPackSource() drives
 * it: file contents come in through readSourceFile(), which inflates gzip data, and then go to the
 * parser or checker for their kind. Count tables and word lists come out as owned strings, layouts
 * stay as text once checked, and settings are rewritten as compact JSON. The parsers hold views
 * into the text while they run, so it must stay alive until they return. The first error ends the
 * read, and no partial PackSource is returned.
 */
#include "PackSource.h"

#include <fcntl.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unistr.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "PackProgress.h"
#include "VNJsonReader.h"
#include "VNPrintable.h"
#include "VNUnicodeString.h"

namespace vantle::pack {

namespace fs = std::filesystem;

SourceError::SourceError(const std::string& file, size_t line, const std::string& reason)
    : std::runtime_error(line ? vnPrintable(file) + ":" + std::to_string(line) + ": " + reason
                              : vnPrintable(file) + ": " + reason),
      file_(file), line_(line), reason_(reason) {}

namespace {

// Walks the lines of a text, counting them from 1. A final line without a
// line feed still counts.
class LineReader {
public:
    // Keeps only a view, as are the lines that next() hands out, so the text must outlive both the
    // reader and those lines.
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const size_t end = text_.find('\n', pos_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        pos_ = stop + 1;
        ++number_;
        return true;
    }
    size_t number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    size_t number_ = 0;
};

// Quoted source text is shown escaped: it may hold anything.
std::string inQuotes(std::string_view s) {
    return "\"" + vnPrintable(s) + "\"";
}

// Text a pack can carry: valid UTF-8 without control characters. Carriage
// returns get their own message: members use LF line ends only.
void checkText(std::string_view s, const std::string& file, size_t line) {
    // u8_check() returns null for valid text, otherwise a pointer to the first bad sequence.
    if (u8_check(reinterpret_cast<const uint8_t*>(s.data()), s.size()) != nullptr)
        throw SourceError(file, line, "not valid UTF-8");
    // Bytes are compared as unsigned: those of a multi-byte UTF-8 character are 0x80 and up, and
    // as negative chars they would pass for control characters.
    for (unsigned char c : s) {
        if (c == '\r') throw SourceError(file, line, "carriage return: use LF line ends");
        if (c == '\t') throw SourceError(file, line, "tab character");
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", c);
            throw SourceError(file, line, std::string("control character ") + hex);
        }
    }
}

void checkWord(std::string_view word, const std::string& file, size_t line) {
    if (word.empty()) throw SourceError(file, line, "empty word");
    // The limit counts UTF-8 bytes, not characters, so a word of 10 two-byte letters counts as 20.
    if (word.size() > kMaxWordBytes)
        throw SourceError(file, line,
                          "word over " + std::to_string(kMaxWordBytes) + " bytes (" +
                              std::to_string(word.size()) + " bytes)");
    // A space separates the words of a phrase in the n-gram tables, so a word holding one could
    // not be told from two words.
    if (word.find(' ') != std::string_view::npos)
        throw SourceError(file, line, "word " + inQuotes(word) + " holds a space");
}

// Whether the whole of s is one number, stored in value.
template <typename T> bool parseWhole(std::string_view s, T& value) {
    // from_chars() takes no leading white space or plus sign and reports overflow as an error; the
    // end test refuses a number followed by anything else. "12" passes; "12x", " 12" and "" do
    // not. An unsigned T refuses "-1", but int and double accept it, so callers using those test
    // the range themselves.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// The pieces of s between single separators (empty pieces kept).
std::vector<std::string_view> splitAt(std::string_view s, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = s.find(separator, start);
        // For the last piece, at is npos, and at - start is then a count so large that substr()
        // takes the rest of s. "of the" split at a space gives "of" and "the"; an empty s gives
        // one empty piece.
        pieces.push_back(s.substr(start, at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// Empty lines count as comments too, so a caller may use back() on a line that gets past this
// test. Only the first byte is looked at: an indented "#" does not start a comment.
bool isComment(std::string_view line) {
    return line.empty() || line.front() == '#';
}

// The result is a view into s, empty when s holds nothing but blanks. Once a first other character
// is found, the search for the last one cannot fail.
std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

// order is the number of words in a phrase, or 0 for the plain word table, whose entries are not
// split. A line is a phrase, one tab and a count: with order 2, "of the", a tab and "12" become
// the phrase "of the" with count 12. Each entry also keeps its line number.
CountTable parseCountText(std::string_view text, int order, const std::string& file) {
    CountTable table;
    table.file = file;
    // The keys are views into text, which stays put for the whole call; phrases are copied only
    // when they enter the table.
    std::unordered_map<std::string_view, size_t> seen;
    LineReader lines(text);
    std::string_view line;
    const char* shape = order == 0 ? "<word><TAB><count>" : "<words><TAB><count>";
    while (lines.next(line)) {
        const size_t n = lines.number();
        if (isComment(line)) continue;
        // Tested before the split: a file with CRLF line ends would otherwise be reported for bad
        // counts, since the return follows the digits and checkText() sees only the phrase.
        if (line.back() == '\r') throw SourceError(file, n, "carriage return: use LF line ends");
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.find('\t', tab + 1) != std::string_view::npos)
            throw SourceError(file, n, std::string("malformed count line: expected ") + shape);
        const std::string_view phrase = line.substr(0, tab);
        const std::string_view digits = line.substr(tab + 1);
        checkText(phrase, file, n);
        uint64_t count = 0;
        if (!parseWhole(digits, count))
            throw SourceError(file, n,
                              "malformed count line: " + inQuotes(digits) +
                                  " is not a count (a decimal number below 2^64)");
        if (count == 0) throw SourceError(file, n, "malformed count line: the count is 0");
        if (order == 0) {
            checkWord(phrase, file, n);
        } else {
            const auto words = splitAt(phrase, ' ');
            for (const auto word : words) {
                // Tested ahead of the number of words, so that "of  the", which splits into three
                // pieces, is reported for its double space and not as a phrase of three words.
                if (word.empty())
                    throw SourceError(file, n,
                                      "phrase " + inQuotes(phrase) +
                                          ": words must be joined by single spaces");
                checkWord(word, file, n);
            }
            if (words.size() != size_t(order))
                throw SourceError(file, n,
                                  "phrase " + inQuotes(phrase) + " has " +
                                      std::to_string(words.size()) + " words, expected " +
                                      std::to_string(order));
        }
        // emplace() leaves an earlier entry alone, so it->second is the line of the first
        // appearance. Phrases are compared byte for byte: "The" and "the" are two entries.
        const auto [it, fresh] = seen.emplace(phrase, n);
        if (!fresh)
            throw SourceError(file, n,
                              inQuotes(phrase) + " repeats line " + std::to_string(it->second));
        table.entries.push_back({std::string(phrase), count, n});
    }
    return table;
}

// Gives the words in source order. Lines are taken whole, not trimmed: a space beside a word fails
// in checkWord() and a tab in checkText(). A text without words gives an empty list, not an error.
std::vector<std::string> parseWordLines(std::string_view text, const std::string& file) {
    std::vector<std::string> words;
    std::unordered_map<std::string_view, size_t> seen;
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        const size_t n = lines.number();
        if (isComment(line)) continue;
        checkText(line, file, n);
        checkWord(line, file, n);
        const auto [it, fresh] = seen.emplace(line, n);
        if (!fresh)
            throw SourceError(file, n,
                              inQuotes(line) + " repeats line " + std::to_string(it->second));
        words.emplace_back(line);
    }
    return words;
}

// Walks the text as a small state machine: a header line sets block, and each row is checked by
// the rules of the block it stands in. Returns the ids of the "#id=N" blocks in the order found.
// Which ids must be present is left to the caller, because a keyboard's blocks may be split
// between its own file and the common one. Nothing of the rows is kept.
std::vector<int> checkLayoutText(std::string_view text, const std::string& file) {
    // The engine skips what it cannot place; here every such line is an
    // error, since it is almost always a typing mistake in the layout.
    std::vector<int> ids;
    enum class Block { None, Layout, Accents } block = Block::None;
    bool accentsSeen = false;
    LineReader lines(text);
    std::string_view raw;
    while (lines.next(raw)) {
        const size_t n = lines.number();
        checkText(raw, file, n);
        // checkText() has already refused tabs, so only spaces are trimmed here: rows may be
        // indented and may end in spaces.
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.starts_with("//")) continue;
        if (line.front() == '#') {
            if (line == "#accents") {
                if (accentsSeen) throw SourceError(file, n, "a second #accents block");
                accentsSeen = true;
                block = Block::Accents;
            } else if (line.starts_with("#id=")) {
                const std::string_view digits = line.substr(4);
                int id = -1;
                // An int also parses from "-1", so the range is tested as well; "#id=" with
                // nothing after it fails in parseWhole().
                if (!parseWhole(digits, id) || id < 0 || id > 12)
                    throw SourceError(file, n,
                                      "block header " + inQuotes(line) +
                                          ": keyboard ids run from 0 to 12");
                // Ids must differ within one text only. A keyboard's file and the common file are
                // checked in separate calls, so both may define the same id.
                for (int seen : ids)
                    if (seen == id)
                        throw SourceError(file, n,
                                          "a second block for keyboard id " + std::to_string(id));
                ids.push_back(id);
                block = Block::Layout;
            } else {
                throw SourceError(file, n,
                                  "unknown block header " + inQuotes(line) +
                                      " (expected \"#id=N\" or \"#accents\")");
            }
            continue;
        }
        if (block == Block::None) throw SourceError(file, n, "row before the first block header");
        if (block == Block::Accents) {
            if (line.find(' ') != std::string_view::npos)
                throw SourceError(file, n,
                                  "accent row " + inQuotes(line) +
                                      ": the base letter and its variants are written together");
            continue;
        }
        // "<characters> <key widths of the row> <offset of the first key>"
        const auto fields = splitAt(line, ' ');
        // Every single space separates, so a doubled space makes a fourth, empty field and fails
        // the test of the field count.
        if (fields.size() != 3 || fields[0].empty())
            throw SourceError(
                file, n,
                "layout row " + inQuotes(line) +
                    ": expected \"<keys> <key widths> <offset>\" separated by single spaces");
        int widths = 0;
        if (!parseWhole(fields[1], widths) || widths < 1)
            throw SourceError(file, n,
                              "layout row " + inQuotes(line) + ": " + inQuotes(fields[1]) +
                                  " is not a number of key widths (a whole number from 1)");
        double offset = 0;
        if (!parseWhole(fields[2], offset) || offset < 0)
            throw SourceError(file, n,
                              "layout row " + inQuotes(line) + ": " + inQuotes(fields[2]) +
                                  " is not an offset in key widths (a number from 0)");
        // The last key must end within the row. Nine keys from offset 0.5 end at 9.5 and fit a row
        // of 10 key widths; from offset 1.5 they would end at 10.5 and are refused. Ending exactly
        // at the width is allowed.
        const int keys = VNUnicodeString(std::string(fields[0])).gLength();
        if (offset + keys > widths)
            throw SourceError(file, n,
                              "layout row " + inQuotes(line) + ": " + std::to_string(keys) +
                                  " keys from offset " + std::string(fields[2]) +
                                  " run past the row's " + std::to_string(widths) + " key widths");
    }
    return ids;
}

namespace {

// Type checks of the settings the engine reads. The engine drops a whole
// table silently on a type mismatch; the pack tool says which one.
class SettingsChecker {
public:
    // Both arguments are held by reference and must outlive the checker; compactSettings() uses it
    // as a temporary within one statement.
    SettingsChecker(const Json::Value& root, const std::string& file) : root_(root), file_(file) {}

    // Settings that are left out pass, and names not listed here are not looked at. The first
    // mismatch ends the run with an exception.
    void run() {
        // Has to come first: JsonCpp's isMember() may not be called on an array, a string or a
        // number, and the checks below rely on it.
        if (!root_.isObject()) fail("", "the settings must be a JSON object");
        for (const char* key : {"punctuations", "fullStops"}) {
            if (!root_.isMember(key)) continue;
            // On a const value operator[] looks up without adding a member, so checking never
            // changes what compactSettings() writes afterwards.
            const Json::Value& list = root_[key];
            if (!list.isArray()) fail(key, "must be an array of strings");
            for (const auto& item : list)
                if (!item.isString() || item.asString().empty())
                    fail(key, "must hold non-empty strings only");
        }
        for (const char* key : {"usesCaps", "rightToLeft", "tallCandies"})
            if (root_.isMember(key)) flag(root_[key], key);
        if (root_.isMember("spellingCorrection")) {
            const Json::Value& s = root_["spellingCorrection"];
            if (!s.isObject()) fail("spellingCorrection", "must be an object");
            for (const char* key : {"enableTranposition", "enableSpacebreak", "enableMissingTaps"})
                if (s.isMember(key)) flag(s[key], std::string("spellingCorrection.") + key);
        }
        if (root_.isMember("ranker")) ranker(root_["ranker"]);
        if (root_.isMember("backoffThreshold")) {
            const Json::Value& b = root_["backoffThreshold"];
            if (!b.isObject()) fail("backoffThreshold", "must be an object");
            for (const char* key : {"singleWord", "multiWord"})
                if (b.isMember(key) && !b[key].isNumeric())
                    fail(std::string("backoffThreshold.") + key, "must be a number");
        }
        for (const char* key : {"actionFactory", "nodeFactory", "grammar"})
            if (root_.isMember(key) && !root_[key].isArray()) fail(key, "must be an array");
        if (root_.isMember("grammarCommunication") && !root_["grammarCommunication"].isObject())
            fail("grammarCommunication", "must be an object");
    }

private:
    [[noreturn]] void fail(const std::string& key, const std::string& reason) {
        throw SourceError(file_, 0, key.empty() ? reason : inQuotes(key) + " " + reason);
    }

    // The engine reads these as text and treats anything but "false" as on.
    void flag(const Json::Value& v, const std::string& key) {
        if (!v.isString() && !v.isBool()) fail(key, "must be \"true\" or \"false\"");
    }

    void ranker(const Json::Value& r) {
        if (!r.isObject()) fail("ranker", "must be an object");
        // The order of the tests matters: asString() throws for an array or an object, so
        // isString() must come before it. Unlike the tables below, the type may not be left out
        // once there is a ranker.
        if (!r.isMember("type") || !r["type"].isString() || r["type"].asString() != "LinearWeight")
            fail("ranker.type", "must be \"LinearWeight\", the one ranker the engine has");
        for (const char* table : {"spaceBreakShapeDiscount", "transpositionShapeDiscount",
                                  "missTapShapeDiscount", "shapeWeightStandard"}) {
            if (!r.isMember(table)) continue;
            const Json::Value& t = r[table];
            if (!t.isObject()) fail(std::string("ranker.") + table, "must be an object of numbers");
            for (const auto& name : t.getMemberNames())
                if (!t[name].isNumeric())
                    fail(std::string("ranker.") + table + "." + name, "must be a number");
        }
        if (r.isMember("nGramWeights")) {
            const Json::Value& t = r["nGramWeights"];
            if (!t.isObject()) fail("ranker.nGramWeights", "must be an object of arrays");
            for (const auto& name : t.getMemberNames()) {
                const Json::Value& row = t[name];
                // A row needs exactly three numbers: [0.5, 0.3, 0.2] passes, while [0.5, 0.5] is
                // refused for its size.
                if (!row.isArray() || row.size() != 3 || !row[0].isNumeric() ||
                    !row[1].isNumeric() || !row[2].isNumeric())
                    fail("ranker.nGramWeights." + name,
                         "must be three numbers (unigram, bigram, trigram weights)");
            }
        }
    }

    const Json::Value& root_;
    const std::string& file_;
};

} // namespace

// Goes over the text twice, as bytes for encoding and control characters and as JSON for syntax
// and types of settings, then writes it anew from the parsed value. Members therefore come out
// sorted by key, as JsonCpp stores them, not in the order of the source.
std::string compactSettings(std::string_view text, const std::string& file) {
    LineReader lines(text);
    std::string_view line;
    while (lines.next(line)) {
        // Tabs are fine in JSON's white space; other control bytes are not.
        std::string cleaned(line);
        // Only this copy has its tabs replaced, to get them past checkText(); the parser below is
        // given the original text.
        for (char& c : cleaned)
            if (c == '\t') c = ' ';
        checkText(cleaned, file, lines.number());
    }
    Json::Value root;
    std::string errors;
    // The engine's own reader, strict, so that a document nested too deep is
    // refused here, with the file's name, like any other that is not JSON.
    if (!VNJsonReader::parse(text, root, &errors, VNJsonReader::Mode::Strict))
        throw SourceError(file, 0, "not valid JSON: " + errors);
    SettingsChecker(root, file).run();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["commentStyle"] = "None";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, root);
}

namespace {

std::string systemError(int code) {
    return std::error_code(code, std::generic_category()).message();
}

bool startsGzipMember(std::string_view bytes) {
    // The casts matter: where char is signed, the byte 0x8b is negative and would never equal the
    // int 0x8b. Fewer than two bytes are not taken for gzip.
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

std::string readWholeFile(const fs::path& path) {
    // Closes the file on each way out of the function, the throws included; a failed open leaves
    // -1, which is not closed.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) throw SourceError(path.string(), 0, "cannot read: " + systemError(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw SourceError(path.string(), 0, "cannot read: " + systemError(errno));
    // Opening a folder for reading can succeed, so it is told apart here, before any read is
    // tried.
    if (S_ISDIR(st.st_mode))
        throw SourceError(path.string(), 0, "cannot read: " + systemError(EISDIR));
    std::string bytes;
    // The size is only a hint that saves reallocations. The loop goes on until read() returns 0,
    // so a pipe, which has no useful size, is still read to its end.
    if (S_ISREG(st.st_mode)) bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt read() before any byte has arrived; that is no failure, and the
        // call is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw SourceError(path.string(), 0, "cannot read: " + systemError(errno));
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

// Inflates every gzip member of the file (concatenated members are one
// stream, as gzip itself reads them). A stream that stops before its end, a
// failed check and bytes after the last member are errors: each would
// otherwise build a pack from part of the source.
std::string inflateGzip(const std::string& compressed, const std::string& file,
                        ProgressStep& step) {
    z_stream z{};
    // 15 asks for the largest window and 16 for the gzip wrapper alone, so data in the zlib format
    // is refused as damaged.
    if (inflateInit2(&z, 15 + 16) != Z_OK)
        throw SourceError(file, 0, "cannot inflate: out of memory");
    // Made only after inflateInit2() has succeeded, so inflateEnd() gets an initialized stream,
    // and it runs on a throw as well as on return.
    std::unique_ptr<z_stream, int (*)(z_streamp)> ender(&z, inflateEnd);
    std::string text;
    size_t offset = 0;
    char buffer[1 << 16];
    while (true) {
        // avail_in is a uInt, usually narrower than size_t, so the input is fed in pieces of at
        // most 1 GiB. The const_cast below is for zlib's pointer type; inflate() does not write to
        // its input.
        const size_t chunk = std::min<size_t>(compressed.size() - offset, 1u << 30);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + offset));
        z.avail_in = static_cast<uInt>(chunk);
        int status = Z_OK;
        // Runs until the piece is used up and the output drained: a full buffer may mean that more
        // output is waiting even with no input left. If none was waiting after all, inflate()
        // answers Z_BUF_ERROR, which ends this loop without counting as damage.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            status = inflate(&z, Z_NO_FLUSH);
            if (status == Z_NEED_DICT || status == Z_DATA_ERROR)
                throw SourceError(
                    file, 0, std::string("damaged gzip data: ") + (z.msg ? z.msg : "bad data"));
            if (status == Z_MEM_ERROR) throw SourceError(file, 0, "cannot inflate: out of memory");
            text.append(buffer, sizeof buffer - z.avail_out);
        } while (status != Z_STREAM_END && status != Z_BUF_ERROR &&
                 (z.avail_in > 0 || z.avail_out == 0));
        // avail_in is the input not consumed. In a file with members of 300 and 200 bytes, the
        // first pass is given 500, stops at the end of its member with 200 left and moves offset
        // to 300; the second pass starts there.
        offset += chunk - z.avail_in;
        step.advance(offset);
        if (status != Z_STREAM_END) {
            // The piece ran out inside a member. With bytes left in the file, the next pass goes
            // on in the same stream, without a reset.
            if (offset < compressed.size()) continue;
            throw SourceError(file, 0,
                              "the gzip stream ends early: the file is cut short (" +
                                  std::to_string(text.size()) + " bytes inflated)");
        }
        const std::string_view rest = std::string_view(compressed).substr(offset);
        if (rest.empty()) return text;
        // Zero bytes used as padding count as trailing data too, as does a single leftover byte.
        if (!startsGzipMember(rest))
            throw SourceError(file, 0,
                              std::to_string(rest.size()) +
                                  " bytes of trailing data after the gzip stream");
        // Readies the stream for the next member, keeping its settings. The input fields are set
        // again from offset at the top of the loop, and text goes on growing across members.
        inflateReset(&z);
    }
}

} // namespace

// The step's total is the compressed size, to match the offsets that inflateGzip() reports.
// progress may be null; ProgressStep then does nothing.
std::string readSourceFile(const fs::path& path, PackProgress* progress) {
    std::string bytes = readWholeFile(path);
    // A file without the gzip magic is read as it is, whatever its name.
    if (!startsGzipMember(bytes)) return bytes;
    ProgressStep step(progress, "reading " + path.filename().string(), bytes.size());
    return inflateGzip(bytes, path.string(), step);
}

namespace {

std::string underscored(std::string name) {
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

} // namespace

// "English US" gives "keyboard-English_US.txt", the name looked up in the source folder;
// layoutMemberName() applies the same underscores to the name inside the pack.
std::string layoutFileName(const std::string& keyboardName) {
    return "keyboard-" + underscored(keyboardName) + ".txt";
}

std::string layoutMemberName(const std::string& keyboardName) {
    return "keyboards/keyboard-Android-" + underscored(keyboardName) + ".txt.xxx";
}

namespace {

// The one file of a count table: "<stem>.tsv" or "<stem>.tsv.gz".
std::optional<fs::path> countFile(const fs::path& folder, const std::string& stem) {
    const fs::path plain = folder / (stem + ".tsv");
    const fs::path packed = folder / (stem + ".tsv.gz");
    const bool hasPlain = fs::exists(plain), hasPacked = fs::exists(packed);
    // Two files would leave open which counts are meant. Having neither is no error here: the
    // caller decides whether the table is required.
    if (hasPlain && hasPacked)
        throw SourceError(folder.string(), 0,
                          "both " + plain.filename().string() + " and " +
                              packed.filename().string() + ": keep one");
    if (hasPlain) return plain;
    if (hasPacked) return packed;
    return std::nullopt;
}

// Keyboard names become member names and file names: letters, digits,
// spaces, "_" and "-" only, so no name can reach outside the folder.
void checkKeyboardName(const std::string& name, const std::string& file, size_t line) {
    // A list line that holds only "*" gets here as an empty name.
    if (name.empty()) throw SourceError(file, line, "empty keyboard name");
    // isalnum() is not defined for negative values, so the bytes are taken as unsigned char.
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != ' ' && c != '_' && c != '-')
            throw SourceError(file, line,
                              "keyboard name " + inQuotes(name) +
                                  ": use letters, digits, spaces, \"_\" and \"-\" only");
}

} // namespace

// Stops at the first error, in the order in which the files are read. The word table, the keyboard
// list, the common layout, a layout for each listed keyboard and the settings must exist; the
// n-gram tables and the secondary word list may be absent. An empty languageTag is taken from the
// folder's name.
PackSource readPackSource(const fs::path& folder, std::string languageTag, PackProgress* progress) {
    if (!fs::is_directory(folder)) throw SourceError(folder.string(), 0, "not a folder");
    PackSource source;
    if (languageTag.empty())
        languageTag = fs::absolute(folder).lexically_normal().filename().string();
    // A path with a trailing slash, such as "packs/en-US/", has an empty filename(); its parent
    // path is "packs/en-US", whose last part is the tag.
    if (languageTag.empty())
        languageTag = fs::absolute(folder).lexically_normal().parent_path().filename().string();
    for (unsigned char c : languageTag)
        if (!std::isalnum(c) && c != '-' && c != '_')
            throw SourceError(folder.string(), 0,
                              "language tag " + inQuotes(languageTag) +
                                  ": use letters, digits and \"-\" only (for example en-US)");
    // Still needed after the loop, which finds nothing to refuse in an empty string: a folder such
    // as "/" has no name to take the tag from.
    if (languageTag.empty()) throw SourceError(folder.string(), 0, "no language tag");
    source.languageTag = languageTag;

    const auto wordsPath = countFile(folder, "words");
    if (!wordsPath)
        throw SourceError(folder.string(), 0, "no word list (words.tsv or words.tsv.gz)");
    // The text is a temporary that lives until the end of this statement, longer than the views
    // parseCountText() takes of it.
    source.words = parseCountText(readSourceFile(*wordsPath, progress), 0, wordsPath->string());
    if (source.words.empty()) throw SourceError(wordsPath->string(), 0, "no words");
    // Whether the words of a phrase also stand in the word table is not checked here.
    if (const auto path = countFile(folder, "ngrams-2"))
        source.bigrams = parseCountText(readSourceFile(*path, progress), 2, path->string());
    if (const auto path = countFile(folder, "ngrams-3"))
        source.trigrams = parseCountText(readSourceFile(*path, progress), 3, path->string());

    // Keyboards.
    const fs::path listPath = folder / "keyboard_list.txt";
    if (!fs::exists(listPath)) throw SourceError(folder.string(), 0, "no keyboard_list.txt");
    {
        // Kept in a variable, unlike the texts passed straight to a parser, since the reader and
        // its lines refer to it throughout the loop.
        const std::string text = readSourceFile(listPath);
        LineReader lines(text);
        std::string_view raw;
        // Line numbers start at 1, so 0 means that no default has been seen yet.
        size_t defaultLine = 0;
        while (lines.next(raw)) {
            checkText(raw, listPath.string(), lines.number());
            std::string_view line = trimmed(raw);
            if (line.empty()) continue;
            const bool isDefault = line.front() == '*';
            if (isDefault) line.remove_prefix(1);
            std::string name(line);
            checkKeyboardName(name, listPath.string(), lines.number());
            // Compared by file name, not by spelling: "English US" and "English_US" would share
            // one layout file, so the second is refused.
            for (const auto& known : source.keyboardNames)
                if (layoutFileName(known) == layoutFileName(name))
                    throw SourceError(listPath.string(), lines.number(),
                                      "keyboard " + inQuotes(name) + " is listed twice");
            if (isDefault) {
                if (defaultLine)
                    throw SourceError(listPath.string(), lines.number(),
                                      "a second default keyboard (the first is on line " +
                                          std::to_string(defaultLine) + ")");
                defaultLine = lines.number();
                source.defaultKeyboard = name;
            }
            source.keyboardNames.push_back(name);
        }
        if (source.keyboardNames.empty())
            throw SourceError(listPath.string(), 0, "no keyboards listed");
        if (!defaultLine)
            throw SourceError(listPath.string(), 0, "no default keyboard (mark one with \"*\")");
    }
    const fs::path commonPath = folder / "keyboard-common.txt";
    if (!fs::exists(commonPath)) throw SourceError(folder.string(), 0, "no keyboard-common.txt");
    source.commonLayout = {"", commonPath.string(), readSourceFile(commonPath)};
    const std::vector<int> commonIds =
        checkLayoutText(source.commonLayout.text, commonPath.string());
    // Collects the layout names that the scan of the folder further down accepts.
    std::unordered_set<std::string> layoutFiles{"keyboard-common.txt"};
    for (const auto& name : source.keyboardNames) {
        const fs::path path = folder / layoutFileName(name);
        if (!fs::exists(path))
            throw SourceError(listPath.string(), 0,
                              "keyboard " + inQuotes(name) + " has no layout file " +
                                  path.filename().string());
        LayoutText layout{name, path.string(), readSourceFile(path)};
        std::vector<int> ids = checkLayoutText(layout.text, layout.file);
        // The required ids may come from either file: a keyboard with blocks 0 and 1 passes when
        // the common layout has block 4.
        ids.insert(ids.end(), commonIds.begin(), commonIds.end());
        for (int required : {0, 1, 4}) {
            if (std::find(ids.begin(), ids.end(), required) == ids.end())
                throw SourceError(
                    layout.file, 0,
                    "no block \"#id=" + std::to_string(required) +
                        "\": keyboard ids 0, 1 and 4 (the letter pages) are required");
        }
        layoutFiles.insert(path.filename().string());
        source.layouts.push_back(std::move(layout));
    }
    // Catches a layout whose keyboard is missing or misspelled in the list and would otherwise be
    // passed over in silence. keyboard_list.txt itself does not match the prefix, because it has
    // an underscore where the prefix has a hyphen.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("keyboard-") && name.ends_with(".txt") && !layoutFiles.count(name))
            throw SourceError(entry.path().string(), 0,
                              "layout of a keyboard that keyboard_list.txt does not list");
    }

    const fs::path secondaryPath = folder / "wordlist-user-secondary.txt";
    if (fs::exists(secondaryPath))
        source.secondaryWords =
            parseWordLines(readSourceFile(secondaryPath), secondaryPath.string());

    const fs::path settingsPath = folder / "settings.json";
    if (!fs::exists(settingsPath)) throw SourceError(folder.string(), 0, "no settings.json");
    source.settingsJson = compactSettings(readSourceFile(settingsPath), settingsPath.string());
    return source;
}

} // namespace vantle::pack
