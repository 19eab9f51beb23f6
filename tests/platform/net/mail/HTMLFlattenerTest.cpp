/*
 * Checks how HTML mail is turned into plain text. A table of named cases runs through one
 * parameterised test that compares the whole output, so stray spaces and line breaks count as
 * failures too. A separate test puts a real file on disk and makes sure that markup pointing to it
 * brings none of its content into the text.
 */
#include "HTMLFlattener.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace vantle {
namespace {

using Options = HTMLFlattener::Options;

const Options kDefault{};
// Leaves out quoted passages and link targets; the cases show that the defaults keep both.
const Options kReadable{.keepBlockquotes = false, .keepLinkAddresses = false};

// One input with its options and exact result. The name also becomes part of the test's name, so
// it has to be unique and made of letters, digits or underscores.
struct FlattenCase {
    const char* name;
    std::string html;
    Options options;
    std::string expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const FlattenCase& c, std::ostream* out) { *out << c.name; }

class Flatten : public ::testing::TestWithParam<FlattenCase> {};

TEST_P(Flatten, GivesTheTextAReaderSees) {
    const FlattenCase& c = GetParam();
    EXPECT_EQ(HTMLFlattener::flatten(c.html, c.options), c.expected);
}

// Block ends set the spacing: a div ends its line, while a paragraph is set off by a blank line,
// so "two" and "three" stand two line breaks apart. Table cells are joined by a space and rows by
// a line break. A link's address follows its text in brackets, unless it would add nothing: a
// mailto address equal to the text, or a target within the page such as "#top". An image gives
// nothing, not even its alt text, and no space in its place.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flatten,
    ::testing::Values(
        FlattenCase{"Blocks", "<div>one</div><div>two</div><p>three</p><p>four<br>five</p>", kDefault,
                    "one\ntwo\n\nthree\n\nfour\nfive"},
        FlattenCase{"WhiteSpaceCollapses", "<p>  a \n\t b&nbsp;&nbsp;c  </p>", kDefault, "a b c"},
        FlattenCase{"PreKeepsItsSpacing", "<pre>a  b\n c</pre>", kDefault, "a  b\n c"},
        FlattenCase{"Entities", "<p>Tom &amp; Jerry &lt;3 caf&eacute;</p>", kDefault, "Tom & Jerry <3 caf\xC3\xA9"},
        FlattenCase{"TableCells", "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", kDefault,
                    "a b\nc"},
        FlattenCase{"BlockquoteKept", "<p>mine</p><blockquote>quoted</blockquote>", kDefault, "mine\n\nquoted"},
        FlattenCase{"BlockquoteRemoved", "<p>mine</p><blockquote><p>quoted <b>words</b></p></blockquote><p>end</p>",
                    kReadable, "mine\n\nend"},
        FlattenCase{"LinkAddressKept", "<a href=\"https://example.test/a\">site</a>", kDefault,
                    "site (https://example.test/a)"},
        FlattenCase{"LinkAddressRemoved", "see <a href=\"https://example.test/a\">site</a> now", kReadable,
                    "see site now"},
        FlattenCase{"LinkThatIsItsAddress", "<a href=\"mailto:a@example.test\">a@example.test</a>", kDefault,
                    "a@example.test"},
        FlattenCase{"AnchorLinkHasNoAddress", "<a href=\"#top\">top</a>", kDefault, "top"},
        FlattenCase{"ScriptStyleHeadGiveNothing",
                    "<html><head><title>title</title><style>p{color:red}</style>"
                    "<script>var secret = 1;</script></head><body><p>body</p>"
                    "<script>document.write('x')</script><style>.a{}</style></body></html>",
                    kDefault, "body"},
        FlattenCase{"CommentsGiveNothing", "<p>a<!-- hidden words -->b</p><!--[if mso]>office<![endif]-->", kDefault,
                    "ab"},
        FlattenCase{"RemoteImageGivesNothing",
                    "<p>before<img src=\"http://127.0.0.1:9/track.png\" alt=\"tracker\">after</p>", kDefault,
                    "beforeafter"},
        // The text is UTF-8 whatever the document claims.
        FlattenCase{"MetaCharsetIgnored",
                    "<html><head><meta charset=\"iso-8859-1\"></head><body>caf\xC3\xA9</body></html>", kDefault,
                    "caf\xC3\xA9"},
        FlattenCase{"HttpEquivCharsetIgnored",
                    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
                    "</head><body>na\xC3\xAFve</body></html>",
                    kDefault, "na\xC3\xAFve"},
        FlattenCase{"BadBytesReplaced", "<p>a\xFF b</p>", kDefault, "a\xEF\xBF\xBD b"},
        FlattenCase{"Empty", "", kDefault, ""},
        FlattenCase{"Unclosed", "<div><p>open <b>bold", kDefault, "open bold"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HTMLFlattener, ResolvesNoExternalEntity) {
    test::TempDir dir;
    // The file really exists, so a parser that followed either reference below, the entity or the
    // iframe, would find the marker and fail the test.
    auto secret = dir.write("secret.txt", "marker-of-a-local-file");
    std::string html = "<!DOCTYPE html [<!ENTITY leak SYSTEM \"file://" + secret.string() +
                       "\">]><html><body><p>x&leak;y</p>"
                       "<iframe src=\"file://" + secret.string() + "\"></iframe></body></html>";
    std::string text = HTMLFlattener::flatten(html);
    EXPECT_EQ(text.find("marker-of-a-local-file"), std::string::npos) << text;
    // Guards against an empty pass: text without the marker proves little if the whole document
    // was dropped, so the paragraph's own letter must still be there.
    EXPECT_NE(text.find('x'), std::string::npos);
}

} // namespace
} // namespace vantle
