/*
 * Turns HTML into attributed text by walking the libxml2 tree once, depth first, and collecting
 * styled pieces that are joined at the end. The walker's state is the current style, the open
 * lists, one held space and the count of newlines just written; together they decide what white
 * space comes out. Addresses pass through resolve, and an image must then map back to a file path
 * inside the bundle before it is read. The title is searched for separately, because the walk
 * skips the head.
 */
#include "HTMLPage.h"

#include "UIURLOpener.h"

#include <Paths.h>

#include <glib.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <strings.h>

namespace vantle {

namespace {

// Compares without regard to ASCII case, and a node without a name matches nothing.
bool nameIs(const xmlNode* node, const char* name) {
    return node->name && ::xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool nameIsAny(const xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (nameIs(node, name)) return true;
    return false;
}

// Tells a missing attribute (none) from one that is present but empty. The value libxml2 returns
// is an allocated copy, so it is freed here once it has been copied.
std::optional<std::string> attribute(const xmlNode* node, const char* name) {
    xmlChar* value = ::xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value) return std::nullopt;
    std::string text(reinterpret_cast<const char*>(value));
    ::xmlFree(value);
    return text;
}

// ASCII white space only; the two-byte no-break space is handled in PageWriter::text.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string trimmed(std::string_view text) {
    std::size_t from = 0, to = text.size();
    while (from < to && isSpace(text[from])) ++from;
    while (to > from && isSpace(text[to - 1])) --to;
    return std::string(text.substr(from, to - from));
}

// Whose content never shows: scripts run nowhere here, styles are not
// applied, frames and objects would load other documents.
bool isSilent(const xmlNode* node) {
    return nameIsAny(node, {"script", "style", "head", "template", "iframe", "frame", "frameset",
                            "object", "embed", "applet", "svg", "math", "canvas", "audio", "video",
                            "select", "textarea", "button", "input"});
}

// Blocks set apart by an empty line, and blocks that only start a line.
bool isParagraph(const xmlNode* node) {
    return nameIsAny(node, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "table",
                            "ul", "ol", "dl", "hr", "address", "figure"});
}

bool isLineBlock(const xmlNode* node) {
    return nameIsAny(node, {"div", "li", "tr", "dt", "dd", "section", "article", "aside", "header",
                            "footer", "nav", "main", "center", "form", "fieldset", "caption",
                            "figcaption", "body", "noscript"});
}

// The size factor of a heading, or 0 for any other element. h5 has 1.0, which still counts as a
// heading and so comes out bold at normal size.
double headingScale(const xmlNode* node) {
    static const struct {
        const char* name;
        double scale;
    } headings[] = {{"h1", 1.6}, {"h2", 1.4}, {"h3", 1.2}, {"h4", 1.1}, {"h5", 1.0}, {"h6", 0.9}};
    for (const auto& h : headings)
        if (nameIs(node, h.name)) return h.scale;
    return 0;
}

// Collects one page's output. Used once: title() and children() fill it in, then finish() moves
// the result out and leaves nothing usable behind.
class PageWriter {
public:
    PageWriter(const std::string& pageURL, const std::filesystem::path& bundle)
        : pageURL_(pageURL), bundle_(bundle) {}

    void children(const xmlNode* node) {
        for (const xmlNode* child = node->children; child; child = child->next) visit(child);
    }

    // Drops the line breaks at the end, such as the two a closing paragraph leaves, before joining
    // the pieces. Only pieces that are exactly one newline go; newlines inside preformatted text
    // stay.
    HTMLPage finish() {
        while (!pieces_.empty() && !pieces_.back().image && pieces_.back().text == "\n") pieces_.pop_back();
        for (auto& piece : pieces_) {
            if (piece.image)
                page_.text.appendAttachment(std::move(piece.image), piece.attributes);
            else
                page_.text.append(std::move(piece.text), piece.attributes);
        }
        return std::move(page_);
    }

    // Takes the first title element in document order and collapses its white space: " A \n B "
    // becomes "A B". A space is added only when another character follows, so none is left at
    // either end.
    void title(const xmlNode* root) {
        if (const xmlNode* found = find(root, "title")) {
            xmlChar* text = ::xmlNodeGetContent(found);
            if (text) {
                std::string collapsed;
                bool space = false;
                for (const char* c = reinterpret_cast<const char*>(text); *c; ++c) {
                    if (isSpace(*c)) {
                        space = !collapsed.empty();
                        continue;
                    }
                    if (space) collapsed.push_back(' ');
                    space = false;
                    collapsed.push_back(*c);
                }
                page_.title = collapsed;
                ::xmlFree(text);
            }
        }
    }

private:
    struct Piece {
        std::string text;
        NSTextAttributes attributes;
        std::shared_ptr<UIImage> image;
    };

    static const xmlNode* find(const xmlNode* node, const char* name) {
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            if (nameIs(child, name)) return child;
            if (const xmlNode* found = find(child, name)) return found;
        }
        return nullptr;
    }

    void visit(const xmlNode* node) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (node->content) text(reinterpret_cast<const char*>(node->content));
            return;
        case XML_ELEMENT_NODE:
            break;
        default:
            return; // comments, processing instructions, DTD nodes
        }
        if (isSilent(node)) return;
        if (nameIs(node, "br")) {
            // Written with default attributes, so a break inside a link is not underlined. The
            // space held before it is dropped: "a <br>b" gives "a", a newline, "b".
            write("\n", NSTextAttributes{});
            pendingSpace_ = false;
            return;
        }
        if (nameIs(node, "img")) {
            image(node);
            return;
        }
        // Cells are parted by one space, held before th turns the style bold. In a row's first
        // cell it comes to nothing, since no space is written at the start of a line.
        if (nameIsAny(node, {"td", "th"})) holdSpace();
        const bool paragraph = isParagraph(node);
        const bool block = paragraph || isLineBlock(node);
        if (block) breakLines(paragraph ? 2 : 1);

        // Styles nest by copy: the element changes style_, its children inherit it, and the saved
        // copy is put back afterwards. Every step below that changes state for the children has
        // its undoing after children(node).
        const NSTextAttributes saved = style_;
        if (const double scale = headingScale(node); scale > 0) {
            style_.bold = true;
            style_.scale = scale;
        }
        if (nameIsAny(node, {"b", "strong", "th", "dt"})) style_.bold = true;
        if (nameIsAny(node, {"i", "em", "cite", "var", "dfn"})) style_.italic = true;
        if (nameIs(node, "u")) style_.underline = true;
        if (nameIs(node, "a"))
            if (auto href = attribute(node, "href"); href && !trimmed(*href).empty()) {
                // Only an anchor with a non-blank href becomes a link; one that merely marks a
                // place keeps the surrounding style. The list receives the same resolved address
                // as the text.
                style_.link = HTMLPageFlattener::resolve(*href, pageURL_);
                style_.underline = true;
                page_.links.push_back(*style_.link);
            }
        const bool ordered = nameIs(node, "ol");
        if (ordered || nameIs(node, "ul")) lists_.push_back(ordered ? 1 : 0);
        // Comes after the list push and the line break, so the mark starts its own line and sees
        // the innermost list.
        if (nameIs(node, "li")) bullet();
        const bool pre = nameIs(node, "pre");
        if (pre) ++preDepth_;

        children(node);

        if (pre) --preDepth_;
        if (ordered || nameIs(node, "ul")) lists_.pop_back();
        style_ = saved;
        if (block) breakLines(paragraph ? 2 : 1);
    }

    // Writes the item's mark, indented by four spaces for each list around the innermost one. In
    // an ordered list the stored number is used and then raised, so items read "1. ", "2. "; an
    // inner list has its own entry and doesn't disturb the outer count. Link and underline are
    // removed so that the mark is never part of a link.
    void bullet() {
        std::string mark = "\xE2\x80\xA2 "; // •
        if (!lists_.empty() && lists_.back() > 0) mark = std::to_string(lists_.back()++) + ". ";
        NSTextAttributes plain = style_;
        plain.link.reset();
        plain.underline = false;
        write(std::string(lists_.size() > 1 ? (lists_.size() - 1) * 4 : 0, ' ') + mark, plain);
        pendingSpace_ = false;
    }

    // Places the picture as an attachment carrying the current style. If the source is missing,
    // blank, outside the bundle or can't be loaded, the alternative text goes through text() like
    // ordinary words; an empty alt shows nothing.
    void image(const xmlNode* node) {
        const auto source = attribute(node, "src");
        if (source && !trimmed(*source).empty()) {
            const std::string url = HTMLPageFlattener::resolve(*source, pageURL_);
            const auto path = HTMLPageFlattener::pathOfFileURL(url);
            // Only the bundle's own pictures: nothing is fetched, and no
            // file outside the bundle is read on a page's say-so.
            if (path && paths::isInside(*path, bundle_))
                if (auto picture = UIImage::imageWithContentsOfFile(*path)) {
                    if (pendingSpace_ && !atLineStart()) write(" ", pendingSpaceStyle_);
                    pendingSpace_ = false;
                    pieces_.push_back({NSAttachmentCharacter, style_, std::move(picture)});
                    // The piece was added without write(), so the newline count has to be reset
                    // here; otherwise the next text would believe it starts a line and lose its
                    // leading space.
                    trailingBreaks_ = 0;
                    return;
                }
        }
        if (auto alt = attribute(node, "alt")) text(*alt);
    }

    // Outside preformatted text, each run of white space becomes at most one space, written only
    // once a visible character follows and never at the start of a line. The run may span nodes,
    // since the held space outlives the call. A no-break space is collapsed like the others.
    void text(const std::string& content) {
        std::string out;
        if (preDepth_ > 0) {
            if (pendingSpace_ && !atLineStart()) write(" ", pendingSpaceStyle_);
            pendingSpace_ = false;
            out += content;
            write(out, style_);
            return;
        }
        // Taken once before the loop, because the characters gathered in out don't reach
        // trailingBreaks_ until write().
        bool lineStart = atLineStart();
        for (std::size_t i = 0; i < content.size(); ++i) {
            const char c = content[i];
            const bool nbsp = c == '\xC2' && i + 1 < content.size() && content[i + 1] == '\xA0';
            if (isSpace(c) || nbsp) {
                holdSpace();
                if (nbsp) ++i;
                continue;
            }
            // A space held from before this text keeps the look of where it
            // stood: the one before a link is not part of the link.
            if (pendingSpace_ && !lineStart) {
                // With out empty, the space came from an earlier node or from the start of this
                // one, so it is written on its own in its remembered style. Otherwise it lies
                // between two words of this text and shares their style.
                if (out.empty())
                    write(" ", pendingSpaceStyle_);
                else
                    out.push_back(' ');
            }
            pendingSpace_ = false;
            lineStart = false;
            out.push_back(c);
        }
        write(out, style_);
    }

    // Every piece of text goes through here, which keeps trailingBreaks_ equal to the newlines at
    // the very end of the output, counted across calls.
    void write(const std::string& text, const NSTextAttributes& attributes) {
        if (text.empty()) return;
        for (char c : text) trailingBreaks_ = c == '\n' ? trailingBreaks_ + 1 : 0;
        // A lone newline stays a piece of its own, never merged, so that finish() can recognise
        // and remove it.
        if (text == "\n") {
            pieces_.push_back({"\n", {}, nullptr});
            return;
        }
        // Neighbouring text with equal attributes is joined into one piece; images and lone
        // newlines are never extended.
        if (!pieces_.empty() && !pieces_.back().image && pieces_.back().text != "\n" &&
            pieces_.back().attributes == attributes) {
            pieces_.back().text += text;
            return;
        }
        pieces_.push_back({text, attributes, nullptr});
    }

    void holdSpace() {
        pendingSpace_ = true;
        pendingSpaceStyle_ = style_;
    }

    // True also before anything has been written, so a page doesn't begin with a space.
    bool atLineStart() const { return pieces_.empty() || trailingBreaks_ > 0; }

    // Tops up to the count instead of adding to it: after one newline, a request for two writes
    // one more. That way a paragraph's end and the next one's start share a single empty line.
    // Nothing is written at the top of the page, and a held space is dropped because it would end
    // a line.
    void breakLines(int count) {
        pendingSpace_ = false;
        if (pieces_.empty()) return;
        while (trailingBreaks_ < count) write("\n", {});
    }

    // These two are references: the address and the folder must outlive the writer.
    const std::string& pageURL_;
    const std::filesystem::path& bundle_;
    HTMLPage page_;
    std::vector<Piece> pieces_;
    NSTextAttributes style_;
    std::vector<int> lists_; // 0 for a bulleted list, else the next number
    bool pendingSpace_ = false;
    NSTextAttributes pendingSpaceStyle_;
    // A depth and not a flag, so that leaving an inner pre doesn't end the outer one.
    int preDepth_ = 0;
    int trailingBreaks_ = 0;
};

bool isURLByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

// The digit's value from 0 to 15, or -1 for any other character.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes "%41" to "A" and copies malformed escapes unchanged: "%zz", or a "%4" at the end. The
// result is raw bytes and may contain a NUL, which pathOfFileURL refuses.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Where the path of an address ends: at its query or its fragment.
std::size_t pathEnd(std::string_view url) {
    const std::size_t end = url.find_first_of("?#");
    return end == std::string_view::npos ? url.size() : end;
}

} // namespace

// Works byte by byte, so a space becomes "%20" and a UTF-8 "é" becomes "%C3%A9". The loop variable
// is unsigned because c >> 4 indexes the digits and must stay between 0 and 15.
std::string HTMLPageFlattener::fileURLWithPath(const std::filesystem::path& path) {
    static const char* digits = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        if (isURLByte(c)) {
            url.push_back(static_cast<char>(c));
        } else {
            url.push_back('%');
            url.push_back(digits[c >> 4]);
            url.push_back(digits[c & 15]);
        }
    }
    return url;
}

std::optional<std::filesystem::path> HTMLPageFlattener::pathOfFileURL(std::string_view url) {
    if (urlScheme(url) != "file") return std::nullopt;
    // Skips "file:", five characters. The two slashes and a later one that starts the path are
    // required, so "file:/a" gives none.
    std::string_view rest = url.substr(5);
    if (rest.substr(0, 2) != "//") return std::nullopt;
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && (host.size() != 9 || ::strncasecmp(host.data(), "localhost", 9) != 0))
        return std::nullopt;
    rest.remove_prefix(slash);
    // The query and fragment are cut off before decoding, so an encoded question mark remains part
    // of the name: "/a%3Fb?c" gives the path "/a?b".
    const std::string path = percentDecoded(rest.substr(0, pathEnd(rest)));
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return std::filesystem::path(path);
}

std::string HTMLPageFlattener::resolve(std::string_view reference, const std::string& pageURL) {
    std::string ref = trimmed(reference);
    if (!urlScheme(ref).empty()) return ref;
    const std::string_view page = pageURL;
    if (ref.empty()) return std::string(page.substr(0, page.find('#')));
    if (ref.front() == '#') return std::string(page.substr(0, page.find('#'))) + ref;
    const std::string tail = ref.substr(pathEnd(ref));
    // Decoded here because fileURLWithPath encodes again; without this "a%20b" would come out as
    // "a%2520b".
    const std::string relative = percentDecoded(std::string_view(ref).substr(0, pathEnd(ref)));
    auto base = pathOfFileURL(pageURL);
    if (!base) return ref; // nothing to take a relative address from
    // A reference with only a query keeps the page's own file, and one starting with a slash
    // replaces the whole path.
    std::filesystem::path target = relative.empty() ? *base
                                   : relative.front() == '/' ? std::filesystem::path(relative)
                                                             : base->parent_path() / relative;
    return fileURLWithPath(target.lexically_normal()) + tail;
}

HTMLPage HTMLPageFlattener::flatten(std::string_view html, const std::string& pageURL,
                                    const std::filesystem::path& bundleFolder) {
    static std::once_flag once;
    std::call_once(once, [] { ::xmlInitParser(); });
    gchar* valid = g_utf8_make_valid(html.data(), static_cast<gssize>(html.size()));
    std::string input(valid);
    g_free(valid);
    // Checked after the repair, since replacing a bad byte with U+FFFD can lengthen the text, and
    // the parser takes its size as an int. Empty or oversized input gives an empty page.
    if (input.empty() || input.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // No network and no external entities: the HTML parser resolves neither
    // unless asked, and HTML_PARSE_NONET forbids fetching even if it were.
    constexpr int kOptions =
        HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, decltype(&::xmlFreeDoc)> doc(
        ::htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8", kOptions),
        ::xmlFreeDoc);
    if (!doc) return {};
    PageWriter writer(pageURL, bundleFolder);
    // A libxml2 document begins with the same fields as a node, so it can stand as the root whose
    // children are walked; it is never visited itself.
    const xmlNode* root = reinterpret_cast<const xmlNode*>(doc.get());
    writer.title(root);
    writer.children(root);
    return writer.finish();
}

} // namespace vantle
