/*
 * Feeds literal messages to MessageParser and checks the decoded header fields and both
 * renderings, HTML and plain text. One multipart message is shared by the tests that compare its
 * alternatives, while a table of smaller messages covers charsets, transfer encodings and nested
 * parts. The HTML rendering is also passed through HTMLFlattener, to check the text that finally
 * comes out of the two together. Expected text is written as UTF-8 bytes, whatever charset the
 * message used.
 */
#include "HTMLFlattener.h"
#include "MessageParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vantle {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Mail as servers hand it over: CRLF line ends.
std::string mail(std::initializer_list<const char*> lines) {
    // Every entry gets a line end, the last one included. An empty entry therefore becomes the
    // blank line that separates headers from a body.
    std::string out;
    for (const char* line : lines) out += std::string(line) + "\r\n";
    return out;
}

// The two alternatives use different words, so a test can tell which part a rendering was made
// from. The headers carry the awkward cases: an encoded name, a quoted name with a comma in it, an
// address without a name, and angle brackets in the subject.
const std::string kAlternative = mail({
    "From: =?utf-8?q?Ren=C3=A9e?= <renee@example.test>",
    "To: Sam <sam@example.test>, kim@example.test",
    "Cc: \"Lee, Pat\" <pat@example.test>",
    "Subject: Plans <for> Friday",
    "Date: Mon, 3 Jun 2024 10:00:00 +0200",
    "MIME-Version: 1.0",
    "Content-Type: multipart/alternative; boundary=\"b1\"",
    "",
    "--b1",
    "Content-Type: text/plain; charset=utf-8",
    "",
    "Plain words only",
    "--b1",
    "Content-Type: text/html; charset=utf-8",
    "",
    "<html><head><style>p{}</style><title>ignored title</title></head>",
    "<body><p>Rich <b>words</b></p><blockquote>quoted reply</blockquote>",
    "<a href=\"https://example.test/x\">link</a></body></html>",
    "--b1--",
});

// The comma inside the quoted Cc name must not split it into two addresses, while the one in To
// must.
TEST(MessageParser, ReadsTheHeader) {
    MessageParser parser(kAlternative);
    ASSERT_TRUE(parser.isValid());
    const MessageHeader& header = parser.header();
    EXPECT_EQ(header.subject, "Plans <for> Friday");
    ASSERT_EQ(header.from.size(), 1u);
    // The literal is split before the final e because a hex escape takes every hex digit that
    // follows, so the e would become part of the escape.
    EXPECT_EQ(header.from[0].displayName, "Ren\xC3\xA9" "e");
    EXPECT_EQ(header.from[0].mailbox, "renee@example.test");
    ASSERT_EQ(header.to.size(), 2u);
    EXPECT_EQ(header.to[1].mailbox, "kim@example.test");
    ASSERT_EQ(header.cc.size(), 1u);
    EXPECT_EQ(header.cc[0].displayName, "Lee, Pat");
    ASSERT_TRUE(header.date);
    EXPECT_EQ(header.date->time_since_epoch().count(), 1717401600); // 08:00 UTC
    // Rendered in the sender's own offset, not in UTC, and with the day padded to two digits: "3
    // Jun" becomes "03 Jun".
    EXPECT_EQ(header.renderedDate(), "Mon, 03 Jun 2024 10:00:00 +0200");
}

// The HTML part wins although the plain one comes first in the message. Header values are escaped,
// so an address in angle brackets can't be taken for a tag.
TEST(MessageParser, HTMLRenderingHasAnEscapedHeaderBlockThenTheRichestBody) {
    auto html = MessageParser(kAlternative).htmlRendering();
    ASSERT_TRUE(html);
    EXPECT_THAT(*html, HasSubstr("<b>From:</b> Ren\xC3\xA9" "e &lt;renee@example.test&gt;"));
    EXPECT_THAT(*html, HasSubstr("<b>To:</b> Sam &lt;sam@example.test&gt;, kim@example.test"));
    EXPECT_THAT(*html, HasSubstr("<b>Cc:</b> Lee, Pat &lt;pat@example.test&gt;"));
    EXPECT_THAT(*html, HasSubstr("<b>Subject:</b> Plans &lt;for&gt; Friday"));
    EXPECT_THAT(*html, HasSubstr("<b>Date:</b> Mon, 03 Jun 2024 10:00:00 +0200"));
    // The message has no Bcc header, so the block must leave out the whole line and not show an
    // empty one.
    EXPECT_THAT(*html, Not(HasSubstr("Bcc:")));
    EXPECT_THAT(*html, HasSubstr("<b>words</b>"));
    EXPECT_THAT(*html, Not(HasSubstr("Plain words only")));
    EXPECT_THAT(*html, Not(HasSubstr("ignored title")));

    // The reading a personalization source makes of it.
    std::string text = HTMLFlattener::flatten(*html, {.keepBlockquotes = false, .keepLinkAddresses = false});
    // Flattening turns the escaped brackets back into plain ones, so the subject reads as it was
    // sent. Bold tags vanish without breaking up "Rich words".
    EXPECT_THAT(text, HasSubstr("Subject: Plans <for> Friday"));
    EXPECT_THAT(text, HasSubstr("Rich words"));
    EXPECT_THAT(text, HasSubstr("link"));
    // With both options off, the quoted reply is dropped entirely, while a link loses its address
    // but keeps its text.
    EXPECT_THAT(text, Not(HasSubstr("quoted reply")));
    EXPECT_THAT(text, Not(HasSubstr("example.test/x")));
    EXPECT_THAT(text, Not(HasSubstr("p{}")));
}

TEST(MessageParser, PlainTextBodyPrefersThePlainAlternative) {
    EXPECT_EQ(MessageParser(kAlternative).plainTextBodyRendering(), "Plain words only");
}

// A missing recipient or subject is replaced by fixed wording, but a missing date leaves no line
// at all.
TEST(MessageParser, HeaderBlockNamesWhatIsMissing) {
    auto html = MessageParser(mail({"From: a@example.test", "", "Body"})).htmlRendering();
    ASSERT_TRUE(html);
    EXPECT_THAT(*html, HasSubstr("<b>To:</b> Undisclosed recipient"));
    EXPECT_THAT(*html, HasSubstr("<b>Subject:</b> No Subject"));
    EXPECT_THAT(*html, Not(HasSubstr("Date:")));
}

// The plain text is compared as a whole, so stray spaces or line ends fail a case. The HTML only
// has to contain its fragment, since the header block surrounds it.
struct BodyCase {
    const char* name;
    std::string message;
    std::string plainText;   // the plain-text body rendering
    std::string htmlContains; // a piece of the HTML rendering
};

// Test names and failure messages show the case by its name.
void PrintTo(const BodyCase& c, std::ostream* out) { *out << c.name; }

class MessageBodies : public ::testing::TestWithParam<BodyCase> {};

// Both renderings come from the same parser object, so asking for one must not spoil the other.
TEST_P(MessageBodies, DecodeToUTF8) {
    const BodyCase& c = GetParam();
    MessageParser parser(c.message);
    ASSERT_TRUE(parser.isValid());
    EXPECT_EQ(parser.plainTextBodyRendering(), c.plainText);
    auto html = parser.htmlRendering();
    ASSERT_TRUE(html);
    EXPECT_THAT(*html, HasSubstr(c.htmlContains));
}

// In the Latin-1 row, =E9 is one byte that becomes the two UTF-8 bytes C3 A9, and the = at the
// line's end joins the two lines. In BadBytes, FF and FE each become their own replacement
// character, EF BF BD, and the text after them survives. Attachments add nothing, even when they
// are text/plain, while a forwarded message contributes its inner body after a blank line and gets
// its own header block in the HTML.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBodies,
    ::testing::Values(
        BodyCase{"Latin1QuotedPrintable",
                 mail({"Subject: =?iso-8859-1?q?caf=E9?=", "Content-Type: text/plain; charset=iso-8859-1",
                       "Content-Transfer-Encoding: quoted-printable", "", "Un caf=E9 cr=E8me, =", "s'il vous pla=EEt"}),
                 "Un caf\xC3\xA9 cr\xC3\xA8me, s'il vous pla\xC3\xAEt", "<div>Un caf\xC3\xA9 cr\xC3\xA8me"},
        BodyCase{"QuotedPrintableCutOffAtTheEnd",
                 mail({"Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: quoted-printable", "",
                       "caf=C3=A9 =F"}),
                 "caf\xC3\xA9 =F", "caf\xC3\xA9 =F"},
        BodyCase{"Base64HTML",
                 mail({"Content-Type: text/html; charset=utf-8", "Content-Transfer-Encoding: base64", "",
                       "PHA+SGVsbG8gPGk+d29ybGQ8L2k+IOKckzwvcD4="}),
                 "Hello world \xE2\x9C\x93", "<p>Hello <i>world</i> \xE2\x9C\x93</p>"},
        BodyCase{"BadBytes",
                 mail({"Content-Type: text/plain; charset=utf-8", "Content-Transfer-Encoding: 8bit", "",
                       "ok \xFF\xFE then more"}),
                 "ok \xEF\xBF\xBD\xEF\xBF\xBD then more", "ok \xEF\xBF\xBD\xEF\xBF\xBD then more"},
        BodyCase{"PlainTextIsEscapedInHTML",
                 mail({"Content-Type: text/plain", "", "1 < 2 & <b>not bold</b>", "next line"}),
                 "1 < 2 & <b>not bold</b>\nnext line", "1 &lt; 2 &amp; &lt;b&gt;not bold&lt;/b&gt;<br/>"},
        BodyCase{"HTMLOnlyFlattensForPlainText",
                 mail({"Content-Type: text/html; charset=windows-1252", "", "<p>Hi&nbsp;there</p><p>\x93quoted\x94</p>"}),
                 "Hi there\n\n\xE2\x80\x9Cquoted\xE2\x80\x9D", "<p>Hi"},
        // Without a MIME charset, the one the document names for itself.
        BodyCase{"HTMLNamesItsOwnCharset",
                 mail({"Content-Type: text/html", "",
                       "<html><head><meta charset=\"koi8-r\"></head><body>\xF0\xD2\xC9</body></html>"}),
                 "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        BodyCase{"AttachmentsGiveNoText",
                 mail({"Content-Type: multipart/mixed; boundary=m", "", "--m", "Content-Type: text/plain", "",
                       "Note", "--m", "Content-Type: application/pdf",
                       "Content-Disposition: attachment; filename=a.pdf", "Content-Transfer-Encoding: base64", "",
                       "JVBERi0xLjQKc2VjcmV0IHBkZiB0ZXh0", "--m", "Content-Type: text/plain",
                       "Content-Disposition: attachment; filename=log.txt", "", "attached log words", "--m--"}),
                 "Note", "<div>Note"},
        BodyCase{"ForwardedMessage",
                 mail({"Subject: Fwd", "Content-Type: multipart/mixed; boundary=f", "", "--f",
                       "Content-Type: text/plain", "", "See below", "--f", "Content-Type: message/rfc822", "",
                       "From: old@example.test", "Subject: Inner", "", "Inner words", "--f--"}),
                 "See below\n\nInner words", "<b>Subject:</b> Inner"},
        BodyCase{"RelatedTakesItsRoot",
                 mail({"Content-Type: multipart/related; boundary=r", "", "--r", "Content-Type: text/html", "",
                       "<p>root <img src=\"cid:1\"></p>", "--r", "Content-Type: image/png", "Content-ID: <1>", "",
                       "PNGDATA", "--r--"}),
                 "root", "<p>root"}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty input is not valid and gives no HTML at all, whereas the plain text is an empty string and
// needs no check before use.
TEST(MessageParser, NoMessageHasNoRendering) {
    MessageParser parser("");
    EXPECT_FALSE(parser.isValid());
    EXPECT_FALSE(parser.htmlRendering());
    EXPECT_EQ(parser.plainTextBodyRendering(), "");
}

} // namespace
} // namespace vantle
