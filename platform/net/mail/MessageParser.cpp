/*
 * Reads one mail into a tree of Part values and renders that tree as HTML or plain text. The
 * constructor lets libetpan parse the bytes, convert copies the result recursively while decoding
 * transfer encodings and charsets, and the outermost header is split off from the body. Both
 * renderings then walk the body with visitShown, which decides what a reader sees, while the
 * visitor passed to it decides how that is written. Rendering only reads the stored parts, so it
 * can be repeated and done in either order.
 */
#include "MessageParser.h"

#include "Charset.h"
#include "EtpanList.h"
#include "HTMLFlattener.h"
#include "MailHeaderDecoding.h"
#include "TransferEncoding.h"

#include <libetpan/libetpan.h>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <strings.h>
#include <memory>

namespace vantle {

namespace {

using Part = MessageParser::Part;

// Deeper nesting than this is not mail anyone wrote; its parts are left out.
constexpr int kMaximumDepth = 32;

std::string lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A part without a content type counts as text/plain, the default of MIME. libetpan keeps the
// well-known types as enum values and others as a token; both are brought back to one lower-case
// "type/subtype" string, which the comparisons further down rely on.
std::string mimeTypeOf(const mailmime_content* content) {
    if (!content || !content->ct_type) return "text/plain";
    std::string type;
    const mailmime_type* t = content->ct_type;
    if (t->tp_type == MAILMIME_TYPE_DISCRETE_TYPE && t->tp_data.tp_discrete_type) {
        switch (t->tp_data.tp_discrete_type->dt_type) {
        case MAILMIME_DISCRETE_TYPE_TEXT: type = "text"; break;
        case MAILMIME_DISCRETE_TYPE_IMAGE: type = "image"; break;
        case MAILMIME_DISCRETE_TYPE_AUDIO: type = "audio"; break;
        case MAILMIME_DISCRETE_TYPE_VIDEO: type = "video"; break;
        case MAILMIME_DISCRETE_TYPE_APPLICATION: type = "application"; break;
        default:
            if (t->tp_data.tp_discrete_type->dt_extension) type = t->tp_data.tp_discrete_type->dt_extension;
        }
    } else if (t->tp_type == MAILMIME_TYPE_COMPOSITE_TYPE && t->tp_data.tp_composite_type) {
        switch (t->tp_data.tp_composite_type->ct_type) {
        case MAILMIME_COMPOSITE_TYPE_MESSAGE: type = "message"; break;
        case MAILMIME_COMPOSITE_TYPE_MULTIPART: type = "multipart"; break;
        default:
            if (t->tp_data.tp_composite_type->ct_token) type = t->tp_data.tp_composite_type->ct_token;
        }
    }
    return lowercase(type + "/" + (content->ct_subtype ? content->ct_subtype : ""));
}

std::string charsetOf(const mailmime_content* content) {
    if (!content) return {};
    for (const auto* parameter : etpan::listOf<mailmime_parameter>(content->ct_parameters)) {
        if (parameter->pa_name && parameter->pa_value && ::strcasecmp(parameter->pa_name, "charset") == 0)
            return parameter->pa_value;
    }
    return {};
}

// The first disposition field that has a type decides. Without one the part counts as inline, even
// if it carries a file name.
bool isAttachment(const mailmime_fields* fields) {
    if (!fields) return false;
    for (const auto* field : etpan::listOf<mailmime_field>(fields->fld_list)) {
        if (field->fld_type == MAILMIME_FIELD_DISPOSITION && field->fld_data.fld_disposition &&
            field->fld_data.fld_disposition->dsp_type)
            return field->fld_data.fld_disposition->dsp_type->dsp_type == MAILMIME_DISPOSITION_TYPE_ATTACHMENT;
    }
    return false;
}

// The decoding is ours: libetpan's own quoted-printable decoder reads past
// the end of a body that stops inside an "=XX" escape.
std::string decodedBody(const mailmime_data* data) {
    // libetpan can also refer to content kept in a file; only content held in memory is read,
    // anything else counts as empty.
    if (!data || data->dt_type != MAILMIME_DATA_TEXT || !data->dt_data.dt_text.dt_data) return {};
    std::string_view bytes(data->dt_data.dt_text.dt_data, data->dt_data.dt_text.dt_length);
    // A zero dt_encoded means the bytes already stand decoded, and decoding them again would
    // corrupt them.
    if (!data->dt_encoded) return std::string(bytes);
    switch (data->dt_encoding) {
    case MAILMIME_MECHANISM_BASE64:
        // The dereference relies on Lenient: it skips characters outside the alphabet, such as
        // line breaks, where Strict would return nullopt.
        return *decodeBase64(bytes, Base64Reading::Lenient);
    case MAILMIME_MECHANISM_QUOTED_PRINTABLE:
        return decodeQuotedPrintable(bytes, QuotedPrintableUse::Body);
    default:
        return std::string(bytes);
    }
}

// Makes "a\r\nb\rc" into "a\nb\nc", so that plainTextAsHTML has a single kind of line end to look
// for.
std::string normalizedLineEnds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The charset an HTML document names for itself near its start, used only
// when its MIME header names none.
std::string declaredCharset(const std::string& html) {
    // Lower case lets "CHARSET=" match too, and the name found is returned in lower case as well.
    std::string head = lowercase(html.substr(0, 2048));
    auto at = head.find("charset=");
    if (at == std::string::npos) return {};
    // Steps over the 8 characters of "charset=", then over an opening quote or spaces. Both
    // charset="ISO-8859-1" and content="text/html; charset=ISO-8859-1" yield "iso-8859-1", as the
    // closing quote ends the name.
    at += 8;
    while (at < head.size() && (head[at] == '"' || head[at] == '\'' || head[at] == ' ')) ++at;
    std::size_t end = at;
    while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                 head[end] == '_' || head[end] == ':' || head[end] == '.'))
        ++end;
    return head.substr(at, end - at);
}

// Copies a libetpan node and what lies below it into a Part that owns its strings, so the libetpan
// tree can be freed afterwards.
Part convert(const mailmime* mime, int depth) {
    Part part;
    part.mimeType = mimeTypeOf(mime->mm_content_type);
    part.isAttachment = isAttachment(mime->mm_mime_fields);
    // The outermost node has depth 0, so a node at depth 33 comes back as a bare Single part
    // without text or children. This bounds the recursion here and in the later walks over the
    // finished tree.
    if (depth > kMaximumDepth) return part;
    switch (mime->mm_type) {
    case MAILMIME_SINGLE:
        part.kind = Part::Kind::Single;
        if (part.mimeType.rfind("text/", 0) == 0) {
            // The order matters: transfer encoding first, then charset, then line ends. In UTF-16
            // a 0x0D byte may be half of another character, so line ends can be recognised
            // reliably only once the text is UTF-8.
            std::string body = decodedBody(mime->mm_data.mm_single);
            std::string charset = charsetOf(mime->mm_content_type);
            if (charset.empty() && part.mimeType == "text/html") charset = declaredCharset(body);
            part.text = normalizedLineEnds(convertToUTF8(body, charset));
        }
        break;
    case MAILMIME_MULTIPLE:
        part.kind = Part::Kind::Multipart;
        for (const auto* child : etpan::listOf<mailmime>(mime->mm_data.mm_multipart.mm_mp_list))
            part.children.push_back(convert(child, depth + 1));
        break;
    case MAILMIME_MESSAGE:
        part.kind = Part::Kind::Message;
        part.header = mailheader::fromFields(mime->mm_data.mm_message.mm_fields);
        if (mime->mm_data.mm_message.mm_msg_mime)
            part.children.push_back(convert(mime->mm_data.mm_message.mm_msg_mime, depth + 1));
        break;
    default:
        break;
    }
    return part;
}

bool isText(const Part& part, const char* subtype) {
    return part.kind == Part::Kind::Single && !part.isAttachment && part.mimeType == std::string("text/") + subtype;
}

// Looks into nested parts as well, so an alternative that keeps its HTML inside a
// multipart/related is found too.
bool containsHTML(const Part& part) {
    if (isText(part, "html")) return true;
    return std::any_of(part.children.begin(), part.children.end(), containsHTML);
}

bool containsPlainText(const Part& part) {
    if (isText(part, "plain")) return true;
    return std::any_of(part.children.begin(), part.children.end(), containsPlainText);
}

// Of the alternatives the richest the reader asked for; the last one when
// none holds it (alternatives come in order of increasing preference).
const Part* chooseAlternative(const Part& part, bool (*prefers)(const Part&)) {
    // The pointer returned refers into part.children and is null only when there are no
    // alternatives at all.
    if (part.children.empty()) return nullptr;
    // Searches from the back, since later alternatives are preferred. Given text/plain and then a
    // multipart/related around text/html, the HTML rendering gets the related part and the
    // plain-text rendering the first one.
    for (auto it = part.children.rbegin(); it != part.children.rend(); ++it)
        if (prefers(*it)) return &*it;
    return &part.children.back();
}

std::string escapeHTML(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string renderedAddresses(const std::vector<MailAddress>& addresses) {
    std::string out;
    for (const MailAddress& address : addresses) {
        if (!out.empty()) out += ", ";
        out += address.rendered();
    }
    return out;
}

// Values are escaped after the addresses are rendered, because the angle brackets in "Name
// <user@host>" would otherwise read as a tag. The To and Subject lines appear even when empty,
// with a placeholder; the others need a value.
std::string headerBlock(const MessageHeader& header) {
    std::string out = "<div class=\"message-header\">\n";
    auto line = [&](const char* label, const std::string& value) {
        out += "<div><b>";
        out += label;
        out += "</b> " + escapeHTML(value) + "</div>\n";
    };
    if (!header.from.empty()) line("From:", renderedAddresses(header.from));
    line("To:", header.to.empty() ? std::string("Undisclosed recipient") : renderedAddresses(header.to));
    if (!header.cc.empty()) line("Cc:", renderedAddresses(header.cc));
    if (!header.bcc.empty()) line("Bcc:", renderedAddresses(header.bcc));
    line("Subject:", header.subject.empty() ? std::string("No Subject") : header.subject);
    if (header.date) line("Date:", header.renderedDate());
    out += "</div>\n<hr/>\n";
    return out;
}

// The content of an HTML part's body, re-serialised, so that its head (style
// sheets, title) and its document frame stay out of the rendering.
std::string htmlBodyContent(const std::string& html) {
    initializeHTMLParser();
    // htmlReadMemory takes the length as an int, so a longer text could not be passed on whole.
    if (html.empty() || html.size() > static_cast<std::size_t>(INT_MAX)) return {};
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;
    // The text is UTF-8 by now whatever charset the document still names, so the encoding is given
    // explicitly to override that name. RECOVER accepts broken markup, and NONET keeps the parser
    // off the network.
    std::unique_ptr<xmlDoc, decltype(&::xmlFreeDoc)> doc(
        ::htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8", kOptions), ::xmlFreeDoc);
    if (!doc) return {};
    xmlNode* root = ::xmlDocGetRootElement(doc.get());
    xmlNode* body = nullptr;
    for (xmlNode* child = root ? root->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && ::xmlStrcasecmp(child->name, BAD_CAST "body") == 0) body = child;
    if (!body) return {};
    std::unique_ptr<xmlBuffer, decltype(&::xmlBufferFree)> buffer(::xmlBufferCreate(), ::xmlBufferFree);
    // Dumps the children and not the body element itself, as htmlRendering supplies the one frame
    // that surrounds all parts.
    for (xmlNode* child = body->children; child; child = child->next) ::htmlNodeDump(buffer.get(), doc.get(), child);
    return std::string(reinterpret_cast<const char*>(::xmlBufferContent(buffer.get())),
                       static_cast<std::size_t>(::xmlBufferLength(buffer.get())));
}

std::string plainTextAsHTML(const std::string& text) {
    std::string out = "<div>";
    // Escaping comes first; the other way round the inserted br tags would be escaped themselves.
    for (char c : escapeHTML(text)) {
        if (c == '\n') out += "<br/>\n";
        else out.push_back(c);
    }
    return out + "</div>\n";
}

bool isShownText(const Part& part) {
    return part.kind == Part::Kind::Single && !part.isAttachment && part.mimeType.rfind("text/", 0) == 0;
}

// Visits what a reader is shown, in order: enclosed messages (before their
// content) and text parts; of alternatives only the preferred one, of
// related parts only the root. Attachments and media are left out.
template <class Visit>
void visitShown(const Part& part, bool prefersHTML, Visit& visit) {
    switch (part.kind) {
    case Part::Kind::Single:
        if (isShownText(part)) visit(part);
        return;
    case Part::Kind::Message:
        // Reached for messages enclosed in the mail. The mail's own header does not pass here,
        // because the constructor has already taken it off the tree.
        visit(part);
        if (!part.children.empty()) visitShown(part.children.front(), prefersHTML, visit);
        return;
    case Part::Kind::Multipart:
        if (part.mimeType == "multipart/alternative") {
            if (const Part* chosen = chooseAlternative(part, prefersHTML ? containsHTML : containsPlainText))
                visitShown(*chosen, prefersHTML, visit);
        } else if (part.mimeType == "multipart/related") {
            if (!part.children.empty()) visitShown(part.children.front(), prefersHTML, visit);
        } else {
            for (const Part& child : part.children) visitShown(child, prefersHTML, visit);
        }
        return;
    }
}

// Takes the HTML alternative where there is one. Shown text of another subtype, text/calendar for
// example, is escaped like plain text.
std::string renderHTML(const Part& body) {
    std::string out;
    auto visit = [&](const Part& part) {
        if (part.kind == Part::Kind::Message) out += headerBlock(part.header);
        else if (isText(part, "html")) out += htmlBodyContent(part.text);
        else out += plainTextAsHTML(part.text);
    };
    visitShown(body, true, visit);
    return out;
}

// Prefers plain-text alternatives and flattens HTML where that is what the walk arrives at.
// Enclosed messages contribute their content but not their header.
std::string renderText(const Part& body) {
    std::string out;
    auto visit = [&](const Part& part) {
        if (part.kind == Part::Kind::Message) return;
        std::string text = isText(part, "html") ? HTMLFlattener::flatten(part.text) : part.text;
        // Empty parts drop out before the separator is added, so "a", "" and "b" give "a\n\nb"
        // without a doubled gap.
        if (text.empty()) return;
        if (!out.empty()) out += "\n\n";
        out += text;
    };
    visitShown(body, false, visit);
    return out;
}

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r\n";
    auto first = text.find_first_not_of(blank);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

} // namespace

MessageParser::MessageParser(std::string_view data) {
    if (data.empty()) return;
    // libetpan's parsers have been seen reading a byte or two past the end
    // they were given; what they would read is zeros of our own.
    std::string buffer;
    buffer.reserve(data.size() + 16);
    buffer.append(data);
    buffer.append(16, '\0');
    std::size_t index = 0;
    mailmime* mime = nullptr;
    // Passes the real size and not the padded one, so the added zeros do not count as content.
    if (::mailmime_parse(buffer.data(), data.size(), &index, &mime) != MAILIMF_NO_ERROR || !mime) return;
    // Declared after buffer and therefore destroyed before it, which matters because body data in
    // the tree can point into buffer.
    std::unique_ptr<mailmime, decltype(&::mailmime_free)> owner(mime, ::mailmime_free);
    Part top = convert(mime, 0);
    if (top.kind == Part::Kind::Message) {
        header_ = std::move(top.header);
        // A message without content leaves body_ as a default Part, whose empty MIME type makes
        // visitShown skip it.
        if (!top.children.empty()) body_ = std::move(top.children.front());
    } else {
        body_ = std::move(top);
    }
    // Set last, so that each early return above leaves the object invalid and its renderings
    // empty.
    valid_ = true;
}

std::optional<std::string> MessageParser::htmlRendering() const {
    if (!valid_) return std::nullopt;
    return "<html><head><meta charset=\"utf-8\"></head><body>\n" + headerBlock(header_) + renderHTML(body_) +
           "</body></html>\n";
}

std::string MessageParser::plainTextBodyRendering() const {
    if (!valid_) return {};
    return trimmed(renderText(body_));
}

} // namespace vantle
