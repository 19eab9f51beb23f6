/*
 * Turns a line-based text describing images into an ArtDescription, or throws an ArtError that
 * names the file and, where it can, the line. The parser splits each line into words, lets the
 * first word choose between a variant, an image and a shape, and takes the known attributes out
 * one by one until none may be left. Variants come first, then each image followed by its shapes.
 * An image stays open until the next one or the end of the text. Colour names and output file
 * names are checked against the variants during parsing.
 */
#include "ArtDescription.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace vantle::art {

// The text of the exception reads "file:line: message", while the three parts are also kept
// separately.
ArtError::ArtError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file_(file),
      line_(line),
      message_(message) {}

ArtError::ArtError(const std::string& file, const std::string& message)
    : std::runtime_error(file + ": " + message), file_(file), line_(0), message_(message) {}

// An image that lists no variants is drawn in all of them. The result follows the order of
// declaration, not the order in the image's own list. Its pointers lead into variants, so they
// hold only while that vector is unchanged.
std::vector<const ArtVariant*> ArtDescription::variantsOf(const ArtImage& image) const {
    std::vector<const ArtVariant*> result;
    for (const auto& variant : variants)
        if (image.variants.empty() ||
            std::find(image.variants.begin(), image.variants.end(), variant.name) != image.variants.end())
            result.push_back(&variant);
    return result;
}

std::string ArtDescription::fileName(const ArtImage& image, const ArtVariant& variant) {
    return image.name + variant.suffix + ".png";
}

namespace {

// Pictures larger than a screen are a slip of the keyboard, not a plan.
constexpr int kMaxSide = 4096;

// One blank-separated piece of a line, either positional or name=value.
struct Word {
    std::string key;   // empty for a positional word
    std::string value; // unquoted and unescaped
    bool hasKey = false;
};

// The first byte of a character tells how many follow, and each of those adds six bits. The code
// point is then checked too, because well-formed bytes can still be wrong: C0 AF decodes to 0x2F,
// which fits in one byte and so is refused, as are surrogates and values above 0x10FFFF.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t codePoint;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = byte & 0x07;
        } else {
            return false;
        }
        // The last byte of the character must lie inside the text, or the loop below would read
        // past its end. A two-byte start as the only byte gives 0 + 1 >= 1 and is refused.
        if (i + extra >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // The smallest code point that needs this many extra bytes. The index is 1 to 3 here, so
        // the first entry only fills its place.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[extra] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Holds the state of one run and is good for one call of parse, which moves the description out.
// The text is kept as a view, so the caller's string must live as long as the parser.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text) { description_.file = file; }

    ArtDescription parse() {
        if (!isValidUtf8(text_)) throw ArtError(description_.file, "is not UTF-8 text");
        std::size_t start = 0;
        // The condition is <=, so the stretch after the last line break counts as a line, even an
        // empty one. "a\n" is handled at start 0 and 2, and the loop ends at 3. Empty text passes
        // once and then fails for having no image.
        while (start <= text_.size()) {
            // Counted before the line is read, so that errors inside it carry its number.
            ++line_;
            std::size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view content = text_.substr(start, end - start);
            // Accepts files with CR LF line ends; otherwise the CR would be reported as a control
            // character.
            if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
            statement(content);
            start = end + 1;
        }
        // The last image has no following image line to close it.
        finishImage();
        if (description_.images.empty()) throw ArtError(description_.file, "describes no image");
        return std::move(description_);
    }

private:
    // Being marked as not returning, it lets callers use a value right after the check that would
    // have failed.
    [[noreturn]] void fail(const std::string& message) const {
        throw ArtError(description_.file, line_, message);
    }

    // Cuts a line into words at blanks outside quotation marks. The marks may stand anywhere in a
    // word and are dropped, so font="Open Sans" gives the key font and the value Open Sans.
    std::vector<Word> split(std::string_view content) const {
        std::vector<Word> words;
        std::size_t i = 0;
        while (i < content.size()) {
            if (content[i] == ' ' || content[i] == '\t') {
                ++i;
                continue;
            }
            Word word;
            std::string current;
            bool quoted = false;
            while (i < content.size() && (quoted || (content[i] != ' ' && content[i] != '\t'))) {
                const char c = content[i];
                if (c == '"') {
                    quoted = !quoted;
                } else if (quoted && c == '\\') {
                    // Inside quotation marks a backslash may only precede a quotation mark or
                    // another backslash. Outside them it is an ordinary character.
                    if (i + 1 == content.size() || (content[i + 1] != '"' && content[i + 1] != '\\'))
                        fail("only \\\" and \\\\ may follow a backslash");
                    // Steps over the backslash and takes the next character as it is, so an
                    // escaped quotation mark does not end the quotation.
                    current += content[++i];
                } else if (!quoted && c == '=' && !word.hasKey) {
                    // Only the first '=' outside quotation marks divides the word: a=b=c has the
                    // key a and the value b=c, and "a=b" in quotes stays positional.
                    word.hasKey = true;
                    word.key = current;
                    current.clear();
                } else if (static_cast<unsigned char>(c) < 0x20) {
                    // Also refuses a tab inside quotation marks; outside them it has already ended
                    // the word. The cast keeps UTF-8 bytes from counting as negative and ending up
                    // here.
                    fail("control character in the line");
                } else {
                    current += c;
                }
                ++i;
            }
            // Only one line is seen at a time, so a quotation cannot run on to the next.
            if (quoted) fail("unterminated quotation");
            if (word.hasKey && word.key.empty()) fail("'=' without an attribute name before it");
            word.value = current;
            words.push_back(std::move(word));
        }
        return words;
    }

    // Handles one line. '#' makes a comment only as the first thing on the line, since later it
    // starts a colour, so a comment cannot follow a statement.
    void statement(std::string_view content) {
        const auto first = content.find_first_not_of(" \t");
        if (first == std::string_view::npos || content[first] == '#') return;
        std::vector<Word> words = split(content);
        // There is at least one word, because the line was found to hold something other than
        // blanks.
        const Word& head = words.front();
        if (head.hasKey) fail("a line starts with what it draws, not with '" + head.key + "='");
        // A copy, because erasing the first word moves the others down and head would then refer
        // to a different one.
        const std::string keyword = head.value;
        words.erase(words.begin());
        if (keyword == "variant")
            variant(words);
        else if (keyword == "image")
            image(words);
        else
            shape(keyword, words);
    }

    // Attributes of one statement: each may be given once, and every one
    // given must be known to it.
    class Attributes {
    public:
        // Sorts the words into positional ones, kept in order, and named ones. A name given twice
        // fails here, before the map could hide the first value.
        Attributes(const Parser& parser, const std::string& what, std::vector<Word> words)
            : parser_(parser), what_(what) {
            for (auto& word : words) {
                if (!word.hasKey) {
                    positional_.push_back(std::move(word.value));
                    continue;
                }
                if (values_.count(word.key)) parser_.fail(what_ + " gives " + word.key + "= twice");
                values_[word.key] = std::move(word.value);
            }
        }

        // Taking an attribute also removes it, so whatever is left at the end is something the
        // statement did not know.
        std::optional<std::string> take(const std::string& key) {
            const auto found = values_.find(key);
            if (found == values_.end()) return std::nullopt;
            std::string value = std::move(found->second);
            values_.erase(found);
            return value;
        }
        // As take, but a missing attribute is an error that names the statement.
        std::string require(const std::string& key) {
            auto value = take(key);
            if (!value) parser_.fail(what_ + " needs " + key + "=");
            return *value;
        }
        // Given out for changing: a statement erases the words it has used, and finish complains
        // about the rest.
        std::vector<std::string>& positional() { return positional_; }
        // The remaining attributes, as a map for statements whose keys are open.
        std::map<std::string, std::string> rest() { return std::exchange(values_, {}); }

        // Has to be called once all known attributes are taken. Without it a misspelt name would
        // be ignored in silence.
        void finish() {
            if (!positional_.empty())
                parser_.fail("unexpected '" + positional_.front() + "' in " + what_ +
                             " (attributes are written name=value)");
            if (!values_.empty()) parser_.fail("unknown attribute " + values_.begin()->first + "= for " + what_);
        }

    private:
        const Parser& parser_;
        std::string what_;
        std::map<std::string, std::string> values_;
        std::vector<std::string> positional_;
    };

    // The whole text must be one finite number. from_chars stops at the first character it cannot
    // use, so "12px" is caught by comparing where it stopped with the end. It also accepts "inf"
    // and "nan", hence the last test. It ignores the locale, so the decimal sign is a point
    // everywhere.
    double number(const std::string& key, std::string_view text) const {
        double value = 0;
        const char* begin = text.data();
        const char* end = text.data() + text.size();
        // from_chars does not take a leading plus, so it is skipped here.
        if (!text.empty() && *begin == '+') ++begin;
        const auto result = std::from_chars(begin, end, value);
        if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
            fail(key + "= needs a number, not '" + std::string(text) + "'");
        return value;
    }

    // Reads exactly count numbers separated by commas; form is the pattern shown in the error. An
    // empty part, as in "1,,2", fails in number.
    std::vector<double> numbers(const std::string& key, const std::string& text, std::size_t count,
                                const std::string& form) const {
        std::vector<double> values;
        std::size_t start = 0;
        while (true) {
            const auto comma = text.find(',', start);
            // For the last part comma is npos; the length is then far too large and substr cuts it
            // at the end of the text.
            values.push_back(number(key, std::string_view(text).substr(start, comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        if (values.size() != count) fail(key + "= is written " + form + ", not '" + text + "'");
        return values;
    }

    ArtPoint point(const std::string& key, const std::string& text) const {
        const auto values = numbers(key, text, 2, "x,y");
        return {values[0], values[1]};
    }

    // For measures where 0 makes no sense. Where 0 is allowed, as for the corner radius of a box,
    // number is used with a check of its own.
    double positive(const std::string& key, const std::string& text) const {
        const double value = number(key, text);
        if (value <= 0) fail(key + "= must be above 0");
        return value;
    }

    // Points are divided by blanks and their coordinates by a comma, so "0,0 4,4" is two points,
    // while "0, 0" fails because "0," has no second number. In a file the list needs quotation
    // marks to remain one word.
    std::vector<ArtPoint> pointList(const std::string& key, const std::string& text, std::size_t least) const {
        std::vector<ArtPoint> points;
        std::istringstream stream(text);
        std::string item;
        while (stream >> item) points.push_back(point(key, item));
        if (points.size() < least)
            fail(key + "= needs at least " + std::to_string(least) + " points (\"x,y x,y …\")");
        return points;
    }

    // Text without a leading '#' gives nothing, which leaves the caller free to read it as a name.
    // Text with it must be a proper colour or it fails. "#80FF0000" gives alpha 128/255, about
    // 0.5, and full red.
    std::optional<ArtColour> hexColour(const std::string& text) const {
        if (text.empty() || text[0] != '#') return std::nullopt;
        const std::string digits = text.substr(1);
        if ((digits.size() != 6 && digits.size() != 8) ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            fail("colour '" + text + "' is written #RRGGBB or #AARRGGBB");
        // At most eight hex digits, checked above, so the value fits in 32 bits and the conversion
        // cannot overflow.
        const unsigned long value = std::stoul(digits, nullptr, 16);
        ArtColour colour;
        // Six digits are an opaque colour: what a drawing means by "#404040".
        colour.alpha = digits.size() == 8 ? ((value >> 24) & 0xFF) / 255.0 : 1.0;
        colour.red = ((value >> 16) & 0xFF) / 255.0;
        colour.green = ((value >> 8) & 0xFF) / 255.0;
        colour.blue = (value & 0xFF) / 255.0;
        return colour;
    }

    // The first character must be a letter, so a colour name can never be mistaken for a "#"
    // colour.
    static bool isIdentifier(const std::string& text) {
        if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
        return std::all_of(text.begin(), text.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
    }

    // Image names and suffixes become file names in a bundle folder: no
    // folders, nothing hidden, nothing a shell or a file system reads
    // specially.
    static bool isFilePart(const std::string& text) {
        // Bytes from 0x80 up belong to characters beyond ASCII, already checked as UTF-8, and are
        // let through. Empty text and dots pass as well, so callers add their own rules for those.
        return std::all_of(text.begin(), text.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x80 || std::isalnum(byte) || c == ' ' || c == '-' || c == '_' || c == '.' ||
                   c == '+' || c == '@' || c == '(' || c == ')';
        });
    }

    // Declares one variant: its name, its required suffix, and any further attributes as its
    // colours.
    void variant(std::vector<Word> words) {
        // Images and shapes are checked against the variants as they are read, so one declared
        // later would escape those checks. The image still open is not in the list yet, which is
        // why current_ is tested too.
        if (!description_.images.empty() || current_) fail("variants are declared before the first image");
        Attributes attributes(*this, "variant", std::move(words));
        auto& positional = attributes.positional();
        if (positional.empty()) fail("variant needs a name");
        ArtVariant variant;
        variant.name = positional.front();
        variant.line = line_;
        positional.erase(positional.begin());
        if (!isIdentifier(variant.name)) fail("variant name '" + variant.name + "' is not a plain word");
        for (const auto& other : description_.variants)
            if (other.name == variant.name)
                fail("variant " + variant.name + " is already declared on line " + std::to_string(other.line));
        // The attribute must be there but may be empty; the files then bear the image's bare name.
        variant.suffix = attributes.require("suffix");
        if (!isFilePart(variant.suffix) || variant.suffix.find("..") != std::string::npos)
            fail("suffix '" + variant.suffix + "' has characters a file name should not");
        // File names are made of the image name and the suffix, so two equal suffixes would
        // collide for an image drawn in both variants.
        for (const auto& other : description_.variants)
            if (other.suffix == variant.suffix)
                fail("variants " + other.name + " and " + variant.name + " would write the same files");
        // This takes all attributes that are left, so a misspelt one is read as a colour name. The
        // call of finish below can then only find surplus positional words.
        for (auto& [name, value] : attributes.rest()) {
            if (!isIdentifier(name)) fail("colour name '" + name + "' is not a plain word");
            const auto colour = hexColour(value);
            if (!colour) fail("variant colour " + name + "= needs #RRGGBB or #AARRGGBB, not '" + value + "'");
            variant.colours[name] = *colour;
        }
        attributes.finish();
        description_.variants.push_back(std::move(variant));
    }

    // Opens a new image. It is stored in current_ only after all its checks, and the shapes on the
    // following lines are added to it there.
    void image(std::vector<Word> words) {
        // Closes the image before this one first, so an image without shapes is reported before
        // anything on this line.
        finishImage();
        if (description_.variants.empty()) {
            // A file that declares no variant draws each image once, under its own name.
            description_.variants.push_back(ArtVariant{"default", "", {}, 0});
        }
        Attributes attributes(*this, "image", std::move(words));
        auto& positional = attributes.positional();
        if (positional.empty()) fail("image needs a name");
        ArtImage image;
        image.line = line_;
        image.name = positional.front();
        positional.erase(positional.begin());
        // The test for an empty name comes first because the others read the first and last
        // character.
        if (image.name.empty() || image.name[0] == '.' || image.name[0] == ' ' || image.name.back() == ' ' ||
            !isFilePart(image.name))
            fail("image name '" + image.name + "' is not usable as a file name");
        if (image.name.size() > 200) fail("image name is longer than 200 characters");
        if (image.name.ends_with(".png")) fail("image names leave out \".png\": the variant adds it");
        const std::string size = attributes.require("size");
        const auto cross = size.find('x');
        int width = 0, height = 0;
        // Without an 'x', cross is npos, and the minimum keeps the end pointer inside the string.
        const auto parsedWidth = std::from_chars(size.data(), size.data() + std::min(cross, size.size()), width);
        const auto parsedHeight =
            cross == std::string::npos
                ? std::from_chars_result{size.data(), std::errc::invalid_argument}
                : std::from_chars(size.data() + cross + 1, size.data() + size.size(), height);
        // Both numbers must fill their side of the 'x' completely. "64x32" gives 64 and 32, while
        // "64x32px" fails because reading stops before the end.
        if (cross == std::string::npos || parsedWidth.ec != std::errc() ||
            parsedWidth.ptr != size.data() + cross || parsedHeight.ec != std::errc() ||
            parsedHeight.ptr != size.data() + size.size())
            fail("size= is written WIDTHxHEIGHT in whole points, not '" + size + "'");
        // Also catches negative numbers, which from_chars accepts.
        if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
            fail("size= must be between 1x1 and " + std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide));
        image.width = width;
        image.height = height;
        if (const auto variants = attributes.take("variants")) {
            std::istringstream stream(*variants);
            std::string name;
            // An empty name between two commas is looked up like any other and fails as not
            // declared. Wholly empty text yields no name, which the check after the loop reports.
            while (std::getline(stream, name, ',')) {
                const bool known = std::any_of(description_.variants.begin(), description_.variants.end(),
                                               [&](const ArtVariant& v) { return v.name == name; });
                if (!known) fail("variant '" + name + "' is not declared");
                if (std::find(image.variants.begin(), image.variants.end(), name) != image.variants.end())
                    fail("variants= names " + name + " twice");
                image.variants.push_back(name);
            }
            if (image.variants.empty()) fail("variants= names no variant");
        }
        attributes.finish();
        // Comparing image names would not be enough: "a" with the suffix "-b" and "a-b" with an
        // empty suffix both write "a-b.png". So the complete file names of all images are
        // collected, each with the line of its image.
        for (const ArtVariant* variant : description_.variantsOf(image)) {
            const std::string file = ArtDescription::fileName(image, *variant);
            const auto [found, inserted] = files_.emplace(file, line_);
            if (!inserted)
                fail("image " + image.name + " would overwrite " + file + " of line " +
                     std::to_string(found->second));
        }
        current_ = std::move(image);
    }

    // Moves the open image into the description; with none open it does nothing. The error gives
    // the image's own line, since line_ has moved on by now.
    void finishImage() {
        if (!current_) return;
        if (current_->shapes.empty())
            throw ArtError(description_.file, current_->line, "image " + current_->name + " draws nothing");
        description_.images.push_back(std::move(*current_));
        // Moving from the image leaves the optional still filled, so it must be emptied or the
        // image would count as open.
        current_.reset();
    }

    // Reads a fill or stroke, either a fixed colour or the name of a variant's colour, and gives
    // nothing when the attribute is absent. It needs an open image, which shape makes sure of.
    std::optional<ArtPaint> paint(Attributes& attributes, const std::string& key) const {
        const auto text = attributes.take(key);
        if (!text) return std::nullopt;
        ArtPaint paint;
        if (const auto colour = hexColour(*text)) {
            paint.colour = colour;
            return paint;
        }
        if (!isIdentifier(*text)) fail(key + "= needs #RRGGBB, #AARRGGBB or a variant's colour name");
        // A name must be defined by each variant this image is drawn in, not by all that are
        // declared. A colour missing from just one of them would leave that file without a paint.
        for (const ArtVariant* variant : description_.variantsOf(*current_))
            if (!variant->colours.count(*text)) {
                if (variant->line == 0) fail("colour '" + *text + "' needs a variant that defines it");
                fail("colour '" + *text + "' is not defined by variant " + variant->name + " (line " +
                     std::to_string(variant->line) + ")");
            }
        // The name is kept rather than a colour, because its value differs from variant to
        // variant.
        paint.name = *text;
        return paint;
    }

    // One of a few words, when given.
    template <typename T>
    void choice(Attributes& attributes, const std::string& key,
                std::initializer_list<std::pair<const char*, T>> options, T& into) const {
        // When the attribute is absent, into keeps the value it came with, so the defaults of
        // ArtShape apply.
        const auto text = attributes.take(key);
        if (!text) return;
        std::string listed;
        std::size_t index = 0;
        for (const auto& [word, value] : options) {
            if (*text == word) {
                into = value;
                return;
            }
            // Builds the list for the error while searching. Three options read "butt, round or
            // square": nothing before the first, a comma before the second, "or" before the last.
            listed += (index == 0 ? "" : index + 1 == options.size() ? " or " : ", ") + std::string(word);
            ++index;
        }
        fail(key + "= is " + listed + ", not '" + *text + "'");
    }

    // Reads the attributes that all shapes share, then those of the kind, then the arrow head.
    // Each attribute is taken only for the kinds that know it, so finish refuses, say, a radius on
    // a line.
    void shape(const std::string& keyword, std::vector<Word> words) {
        static const std::map<std::string, ArtShapeKind> kinds = {
            {"text", ArtShapeKind::Text},       {"rect", ArtShapeKind::Rect},
            {"circle", ArtShapeKind::Circle},   {"ellipse", ArtShapeKind::Ellipse},
            {"line", ArtShapeKind::Line},       {"polyline", ArtShapeKind::Polyline},
            {"polygon", ArtShapeKind::Polygon}, {"arc", ArtShapeKind::Arc},
            {"arrow", ArtShapeKind::Arrow}};
        const auto kind = kinds.find(keyword);
        if (kind == kinds.end()) fail("unknown shape '" + keyword + "'");
        // From here on current_ holds an image, which paint and the last line rely on.
        if (!current_) fail(keyword + " comes before any image");

        ArtShape shape;
        shape.kind = kind->second;
        shape.line = line_;
        Attributes attributes(*this, keyword, std::move(words));
        shape.fill = paint(attributes, "fill");
        shape.stroke = paint(attributes, "stroke");
        if (const auto width = attributes.take("width")) shape.width = positive("width", *width);
        choice(attributes, "cap", {{"butt", ArtCap::Butt}, {"round", ArtCap::Round}, {"square", ArtCap::Square}},
               shape.cap);
        choice(attributes, "join", {{"miter", ArtJoin::Miter}, {"round", ArtJoin::Round}, {"bevel", ArtJoin::Bevel}},
               shape.join);

        const bool open = shape.kind == ArtShapeKind::Line || shape.kind == ArtShapeKind::Polyline ||
                          shape.kind == ArtShapeKind::Arc || shape.kind == ArtShapeKind::Arrow;
        // With fill refused for open shapes, the next check means that they must have a stroke.
        if (open && shape.fill) fail(keyword + " is drawn with stroke=, not fill=");
        if (!shape.fill && !shape.stroke) fail(keyword + " needs fill= or stroke=");

        switch (shape.kind) {
        case ArtShapeKind::Text: {
            auto& positional = attributes.positional();
            if (positional.empty()) fail("text needs the text to draw, in double quotes");
            shape.text = positional.front();
            // Only the first positional word is the text. Written without quotation marks, text
            // Hello world leaves "world" over, and finish reports it.
            positional.erase(positional.begin());
            if (shape.text.empty()) fail("text is empty");
            if (const auto font = attributes.take("font")) shape.font = *font;
            choice(attributes, "weight", {{"normal", false}, {"bold", true}}, shape.bold);
            shape.size = positive("size", attributes.require("size"));
            shape.at = point("at", attributes.require("at"));
            choice(attributes, "align",
                   {{"left", ArtAlign::Left}, {"center", ArtAlign::Center}, {"right", ArtAlign::Right}}, shape.align);
            choice(attributes, "valign",
                   {{"top", ArtVerticalAlign::Top},
                    {"middle", ArtVerticalAlign::Middle},
                    {"bottom", ArtVerticalAlign::Bottom},
                    {"baseline", ArtVerticalAlign::Baseline}},
                   shape.valign);
            break;
        }
        case ArtShapeKind::Rect: {
            const auto box = numbers("box", attributes.require("box"), 4, "x,y,width,height");
            shape.x = box[0];
            shape.y = box[1];
            shape.w = box[2];
            shape.h = box[3];
            if (shape.w <= 0 || shape.h <= 0) fail("box= needs a width and a height above 0");
            if (const auto radius = attributes.take("radius")) {
                shape.radius = number("radius", *radius);
                // A larger radius would make two corners overlap along the shorter side: a box of
                // 40 by 20 allows at most 10. A radius of 0 is valid.
                if (shape.radius < 0 || shape.radius * 2 > std::min(shape.w, shape.h))
                    fail("radius= must lie between 0 and half the box's shorter side");
            }
            break;
        }
        case ArtShapeKind::Circle:
        case ArtShapeKind::Arc:
            shape.center = point("center", attributes.require("center"));
            shape.radius = positive("radius", attributes.require("radius"));
            if (shape.kind == ArtShapeKind::Arc) {
                shape.fromAngle = number("from", attributes.require("from"));
                shape.toAngle = number("to", attributes.require("to"));
                // Compared as written, so from 0 to 360 is accepted though both point the same
                // way.
                if (shape.fromAngle == shape.toAngle) fail("arc from= and to= are the same angle");
            }
            break;
        case ArtShapeKind::Ellipse: {
            shape.center = point("center", attributes.require("center"));
            // The two radii are read as a pair like a point, x across and y down.
            shape.radii = point("radii", attributes.require("radii"));
            if (shape.radii.x <= 0 || shape.radii.y <= 0) fail("radii= must both be above 0");
            break;
        }
        case ArtShapeKind::Line:
            shape.points = {point("from", attributes.require("from")), point("to", attributes.require("to"))};
            break;
        case ArtShapeKind::Polyline:
            shape.points = pointList("points", attributes.require("points"), 2);
            break;
        case ArtShapeKind::Polygon:
            shape.points = pointList("points", attributes.require("points"), 3);
            break;
        case ArtShapeKind::Arrow: {
            // All three are taken before they are judged, so a wrong combination gets its own
            // message instead of an unknown attribute from finish.
            auto points = attributes.take("points");
            auto from = attributes.take("from");
            auto to = attributes.take("to");
            if (points && (from || to)) fail("arrow takes points= or from= and to=, not both");
            if (points)
                shape.points = pointList("points", *points, 2);
            else if (from && to)
                shape.points = {point("from", *from), point("to", *to)};
            else
                fail("arrow needs points= or from= and to=");
            break;
        }
        }
        if (shape.kind == ArtShapeKind::Arrow || shape.kind == ArtShapeKind::Arc) {
            // An arrow without head= gets a head three times its line width, so width 2 gives 6;
            // this must come after the width is read. An arc without it keeps the default of
            // ArtShape.
            if (const auto head = attributes.take("head"))
                shape.head = positive("head", *head);
            else if (shape.kind == ArtShapeKind::Arrow)
                shape.head = shape.width * 3;
        }
        if (shape.kind == ArtShapeKind::Line || shape.kind == ArtShapeKind::Polyline ||
            shape.kind == ArtShapeKind::Arrow) {
            // Two equal points in a row make a piece with no length and so no direction. The
            // number in the message counts from 1 and names the first of the pair: equal points at
            // indexes 0 and 1 are reported as point 1.
            for (std::size_t i = 1; i < shape.points.size(); ++i)
                if (shape.points[i].x == shape.points[i - 1].x && shape.points[i].y == shape.points[i - 1].y)
                    fail(keyword + " repeats its point " + std::to_string(i) + " at once");
        }
        attributes.finish();
        current_->shapes.push_back(std::move(shape));
    }

    std::string_view text_;
    ArtDescription description_;
    // The image whose shapes are being read; empty before the first image line and after
    // finishImage.
    std::optional<ArtImage> current_;
    std::map<std::string, int> files_; // file written → line of its image
    int line_ = 0;
};

} // namespace

// Nothing is read from disk here: file only names the source in errors and in the result.
ArtDescription parseArtDescription(std::string_view text, const std::string& file) {
    return Parser(text, file).parse();
}

ArtDescription readArtDescription(const std::string& path) {
    // Binary mode hands over the bytes unchanged, and the parser deals with CR LF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(path, "cannot be read");
    std::ostringstream bytes;
    // An empty file gives an empty string, which the parser then reports as describing no image.
    bytes << in.rdbuf();
    if (in.bad()) throw ArtError(path, "cannot be read");
    return parseArtDescription(bytes.str(), path);
}

} // namespace vantle::art
