/*
 * Turns HTML into plain text by parsing it into a libxml2 tree and walking that tree once, depth
 * first, while a writer appends to one string. Element names decide whether a subtree is dropped,
 * starts a new line or stands apart as a paragraph. Outside preformatted text, white space is not
 * written when it is met but remembered, and it comes out as one space only when more text follows
 * on the same line.
 */
#include "HTMLFlattener.h"

#include "Charset.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <climits>
#include <cstring>
#include <strings.h>
#include <memory>
#include <mutex>

namespace vantle {

namespace {

bool nameIs(const xmlNode* node, const char* name) {
    return node->name && ::xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

bool nameIsAny(const xmlNode* node, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (nameIs(node, name)) return true;
    return false;
}

// Elements whose content is never shown as text.
bool isSilent(const xmlNode* node) {
    // A match drops the whole subtree, since visit() returns before it reaches the children.
    return nameIsAny(node, {"script", "style", "head", "title", "template", "iframe", "object", "svg", "img"});
}

// Blocks that stand apart by an empty line, and blocks that only start a line.
bool isParagraph(const xmlNode* node) {
    return nameIsAny(node, {"p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "table", "ul", "ol",
                            "dl", "hr", "address", "figure"});
}

bool isLineBlock(const xmlNode* node) {
    return nameIsAny(node, {"div", "li", "tr", "dt", "dd", "section", "article", "aside", "header", "footer",
                            "nav", "main", "center", "form", "fieldset", "caption", "figcaption", "body"});
}

// Holds the output and the state of the line being written. It keeps a reference to the options,
// so they must outlive the writer.
class TextWriter {
public:
    explicit TextWriter(const HTMLFlattener::Options& options) : options_(options) {}

    void element(const xmlNode* node) {
        for (const xmlNode* child = node->children; child; child = child->next) visit(child);
    }

    std::string finish() {
        while (!out_.empty() && (out_.back() == '\n' || out_.back() == ' ')) out_.pop_back();
        return std::move(out_);
    }

private:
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
        if (nameIs(node, "blockquote") && !options_.keepBlockquotes) return;
        if (nameIs(node, "br")) {
            out_.push_back('\n');
            pendingSpace_ = false;
            return;
        }
        // Cells of a row are parted by a space: cells a and b give "a b", and the first gets none
        // because it stands at a line start.
        if (nameIsAny(node, {"td", "th"})) pendingSpace_ = true;
        bool paragraph = isParagraph(node);
        bool block = paragraph || isLineBlock(node);
        if (block) breakLines(paragraph ? 2 : 1);
        bool pre = nameIs(node, "pre");
        // A counter, not a flag, because pre elements can nest and the end of the inner one must
        // not switch collapsing back on.
        if (pre) ++preDepth_;
        element(node);
        if (pre) --preDepth_;
        if (nameIs(node, "a") && options_.keepLinkAddresses) linkAddress(node);
        if (block) breakLines(paragraph ? 2 : 1);
    }

    void linkAddress(const xmlNode* node) {
        xmlChar* href = ::xmlGetProp(node, reinterpret_cast<const xmlChar*>("href"));
        if (!href) return;
        std::string address(reinterpret_cast<const char*>(href));
        ::xmlFree(href);
        // Anchors inside the page and script links are no addresses to read.
        if (address.empty() || address[0] == '#' || ::strncasecmp(address.c_str(), "javascript:", 11) == 0) return;
        // A mailto link is compared without its scheme: text ending in x with the address mailto:x
        // gets nothing added.
        std::string shown = address;
        if (::strncasecmp(shown.c_str(), "mailto:", 7) == 0) shown.erase(0, 7);
        if (out_.size() >= shown.size() && out_.compare(out_.size() - shown.size(), shown.size(), shown) == 0)
            return; // the link's text is its address already
        // Outside pre the leading space is only remembered, so link text that already ended in a
        // space still gets just one.
        text(" (" + address + ")");
    }

    void text(const std::string& content) {
        if (preDepth_ > 0) {
            if (pendingSpace_ && !atLineStart()) out_.push_back(' ');
            pendingSpace_ = false;
            out_ += content;
            return;
        }
        for (std::size_t i = 0; i < content.size(); ++i) {
            char c = content[i];
            // A no-break space is two bytes in UTF-8, C2 A0; both are consumed here, or a stray A0
            // would be written.
            bool nbsp = c == '\xC2' && i + 1 < content.size() && content[i + 1] == '\xA0';
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || nbsp) {
                pendingSpace_ = true;
                if (nbsp) ++i;
                continue;
            }
            if (pendingSpace_ && !atLineStart()) out_.push_back(' ');
            pendingSpace_ = false;
            out_.push_back(c);
        }
    }

    bool atLineStart() const { return out_.empty() || out_.back() == '\n'; }

    // Tops up the newlines at the end to count instead of adding count more: text ending in one
    // newline gets one more for 2 and none for 1, so nested and adjoining blocks do not pile up
    // empty lines. Empty output gets none.
    void breakLines(int count) {
        pendingSpace_ = false;
        if (out_.empty()) return;
        while (!out_.empty() && out_.back() == ' ') out_.pop_back();
        int trailing = 0;
        for (auto it = out_.rbegin(); it != out_.rend() && *it == '\n'; ++it) ++trailing;
        for (; trailing < count; ++trailing) out_.push_back('\n');
    }

    const HTMLFlattener::Options& options_;
    std::string out_;
    bool pendingSpace_ = false;
    int preDepth_ = 0;
};

} // namespace

void initializeHTMLParser() {
    static std::once_flag once;
    std::call_once(once, [] { ::xmlInitParser(); });
}

std::string HTMLFlattener::flatten(std::string_view html, const Options& options) {
    initializeHTMLParser();
    std::string input = sanitizeUTF8(html);
    // htmlReadMemory takes its length as an int, so longer input gives an empty text rather than a
    // length cut by the cast.
    if (input.empty() || input.size() > static_cast<std::size_t>(INT_MAX)) return {};
    // No network and no external entities: the HTML parser resolves neither
    // unless asked, and HTML_PARSE_NONET forbids fetching even if it were.
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                             HTML_PARSE_NOIMPLIED;
    std::unique_ptr<xmlDoc, decltype(&::xmlFreeDoc)> doc(
        ::htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8", kOptions), ::xmlFreeDoc);
    if (!doc) return {};
    TextWriter writer(options);
    // libxml2's xmlDoc and xmlNode begin with the same fields, children among them, so the
    // document can be walked as the root of the tree.
    writer.element(reinterpret_cast<const xmlNode*>(doc.get()));
    return writer.finish();
}

} // namespace vantle
