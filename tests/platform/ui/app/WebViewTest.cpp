// The web view on pages of a bundle folder the test writes: how a page is
// flattened, which addresses load, and what a tap on a link does.

#include "AppSideTestSupport.h"

#include <HTMLPage.h>
#include <Paths.h>
#include <TempDir.h>
#include <UIApplication.h>
#include <UIURLOpener.h>
#include <UIWebView.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

namespace vantle::test {
namespace {

// Keeps what the web view reports: each address it asks about with the navigation type, the number
// of finished loads, and the errors. With allow set to false a load is turned down, but the
// question is still recorded.
struct RecordingWebDelegate : UIWebViewDelegate {
    bool allow = true;
    std::vector<std::pair<std::string, UIWebViewNavigationType>> asked;
    int finished = 0;
    std::vector<Error> failures;
    bool shouldStartLoadWithRequest(UIWebView&, const NSURLRequest& request,
                                    UIWebViewNavigationType type) override {
        asked.emplace_back(request.URL, type);
        return allow;
    }
    void webViewDidFinishLoad(UIWebView&) override { ++finished; }
    void didFailLoadWithError(UIWebView&, const Error& error) override { failures.push_back(error); }
};

void writePNG(const std::filesystem::path& file, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.8);
    cairo_paint(cr);
    // Only the context is released here. The surface has a reference of its own and stays valid
    // for the write that follows.
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, file.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// Gives each test a temporary folder with a bundle inside it and one picture on either side of the
// bundle's edge. The shared application gets a recording opener, so an address handed on to the
// system would show up in its list.
class WebViewTest : public AppSideTest {
protected:
    void SetUp() override {
        AppSideTest::SetUp();
        std::filesystem::create_directories(bundle);
        paths::setBundleResourcesDirectory(bundle);
        writePNG(bundle / "dot.png", 8, 8);
        writePNG(dir / "outside.png", 8, 8);
        web->setDelegate(&delegate);
        window->addSubview(web);
        previousOpener = UIApplication::sharedApplication().urlOpener();
        UIApplication::sharedApplication().setURLOpener(opener);
    }
    void TearDown() override {
        UIApplication::sharedApplication().setURLOpener(previousOpener);
        // The view holds a plain pointer to a member of this fixture, so it is cleared before that
        // member is destroyed.
        web->setDelegate(nullptr);
        AppSideTest::TearDown();
    }
    // Writes the page into the bundle and returns its address from the flattener's own helper, so
    // that tests can compare it with request()->URL as plain text.
    std::string page(const std::string& name, const std::string& html) {
        dir.write("bundle/" + name, html);
        return HTMLPageFlattener::fileURLWithPath(bundle / name);
    }
    // Settling after the request lets the load reach its end, so callers can check the delegate
    // straight away.
    void load(const std::string& url) {
        web->loadRequest(NSURLRequest::requestWithURL(url));
        settle();
    }
    // Returns the first run containing the text, or null if there is none. The pointer leads into
    // the current page's runs, so it must not be kept across another load.
    const NSAttributedString::Run* runWith(const std::string& text) const {
        for (const auto& run : web->page().text.runs())
            if (run.text.find(text) != std::string::npos) return &run;
        return nullptr;
    }

    // Must stay above bundle, whose initializer uses it: members are initialized in the order they
    // are declared.
    TempDir dir;
    std::filesystem::path bundle = dir / "bundle";
    std::shared_ptr<UIWebView> web = std::make_shared<UIWebView>(CGRectMake(0, 0, 320, 480));
    RecordingWebDelegate delegate;
    std::shared_ptr<UIRecordingURLOpener> opener = std::make_shared<UIRecordingURLOpener>();
    std::shared_ptr<UIURLOpener> previousOpener;
};

TEST_F(WebViewTest, APageIsFlattenedHeadingsBoldScriptsGoneLinksUnderlinedBundleImagesInline) {
    // The markup is untidy on purpose of the checks below: repeated spaces, a line break inside a
    // sentence, and b and i elements that are never closed.
    const std::string url = page("index.html", R"(<!DOCTYPE html>
<html><head><title>Fixture</title><style>p { color: red }</style>
<script>document.write("scripted")</script></head>
<body>
<h1>Big   heading</h1>
<p>Some <em>slanted</em> text and
<a href="other.html#top">a link</a>, then more.</p>
<p><img src="dot.png" alt="a dot"> <img src="../outside.png" alt="not from here">
<img src="https://example.com/remote.png" alt="remote"></p>
<ul><li>first</li><li>second</li></ul>
<script>alert("never")</script><noscript>fine</noscript>
<p>Broken <b>markup <i>left open
</body>)");
    load(url);
    ASSERT_EQ(delegate.failures.size(), 0u);
    EXPECT_EQ(web->page().title, "Fixture");
    const std::string text = web->page().text.string();
    // These come from the style sheet, the script in the head and the script in the body, none of
    // which may leave text behind.
    for (const char* gone : {"scripted", "never", "color: red", "alert"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone;
    // "Big   heading" comes out with one space, and the line break before the link counts as a
    // space too. The alt texts of the two pictures that are not drawn take their place.
    for (const char* kept : {"Big heading\n", "Some slanted text and a link, then more.", "not from here", "remote",
                             "first", "second", "Broken markup left open"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in:\n" << text;

    const auto* heading = runWith("Big heading");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->attributes.bold);
    EXPECT_GT(heading->attributes.scale, 1);
    const auto* slanted = runWith("slanted");
    ASSERT_NE(slanted, nullptr);
    EXPECT_TRUE(slanted->attributes.italic);

    const auto* link = runWith("a link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text, "a link") << "the spaces around a link are not underlined";
    EXPECT_TRUE(link->attributes.underline);
    // A relative address is resolved against the page's folder and keeps its fragment, so
    // other.html#top becomes the file address of bundle/other.html plus "#top". No such file is
    // written here, so resolving a link does not depend on its target existing.
    EXPECT_EQ(link->attributes.link, HTMLPageFlattener::fileURLWithPath(bundle / "other.html") + "#top");
    EXPECT_EQ(web->page().links, std::vector<std::string>{*link->attributes.link});

    // Only the picture inside the bundle is drawn; the others show their words.
    const auto& runs = web->page().text.runs();
    EXPECT_EQ(std::count_if(runs.begin(), runs.end(), [](const auto& run) { return run.attachment != nullptr; }),
              1);
    // A picture that is drawn does not leave its alt text in the string as well.
    EXPECT_EQ(text.find("a dot"), std::string::npos);
}

TEST_F(WebViewTest, OnlyPagesInsideTheBundleLoadAndEveryOtherAddressFailsToTheDelegate) {
    const std::string good = page("good.html", "<p>good</p>");
    dir.write("secret.html", "<p>secret</p>");
    // The path of this link lies inside the bundle but leads to a file outside it, so judging the
    // path by its spelling alone would let the page load.
    std::filesystem::create_symlink(dir / "secret.html", bundle / "link.html");
    // Web addresses fail as having no connection, and files that resolve outside the bundle as not
    // permitted, even when the path begins with the bundle's own folder and climbs out by "..". A
    // file address naming another host is unsupported although its path is that of a good page.
    const struct {
        std::string url;
        int code;
    } refused[] = {
        {"https://example.com/page.html", NSURLErrorNotConnectedToInternet},
        {"http://127.0.0.1:1/", NSURLErrorNotConnectedToInternet},
        {HTMLPageFlattener::fileURLWithPath(dir / "secret.html"), NSURLErrorNoPermissionsToReadFile},
        {HTMLPageFlattener::fileURLWithPath(bundle / ".." / "secret.html"), NSURLErrorNoPermissionsToReadFile},
        {HTMLPageFlattener::fileURLWithPath(bundle / "link.html"), NSURLErrorNoPermissionsToReadFile},
        {HTMLPageFlattener::fileURLWithPath(bundle / "missing.html"), NSURLErrorFileDoesNotExist},
        {"file://elsewhere.example" + (bundle / "good.html").string(), NSURLErrorUnsupportedURL},
        {"mailto:someone@example.com", NSURLErrorUnsupportedURL},
    };
    load(good);
    // This one finished load is the baseline: the count is compared with 1 again after the loop,
    // so a refused address that also reported a finish would show.
    ASSERT_EQ(delegate.finished, 1);
    for (const auto& c : refused) {
        // Emptied for each address, so a size of 1 means that this address failed exactly once.
        delegate.failures.clear();
        load(c.url);
        ASSERT_EQ(delegate.failures.size(), 1u) << c.url;
        EXPECT_EQ(delegate.failures[0].domain, NSURLErrorDomain);
        EXPECT_EQ(delegate.failures[0].code, c.code) << c.url;
        EXPECT_EQ(web->request()->URL, good) << "the shown page stays";
        EXPECT_EQ(web->page().text.string().find("secret"), std::string::npos);
    }
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_TRUE(opener->opened().empty()) << "nothing leaves the app";

    // A delegate that says no stops a load before it starts.
    delegate.allow = false;
    // The page exists inside the bundle and would otherwise load, so only the delegate's answer
    // can stop it.
    load(page("other.html", "<p>other</p>"));
    EXPECT_EQ(web->request()->URL, good);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(WebViewTest, ATappedLinkAsksTheDelegateABundleLinkLoadsInPlaceAnyOtherFails) {
    const std::string second = page("second.html", "<h2>Second page</h2>");
    const std::string first = page("first.html", "<p><a href='second.html'>next</a> or "
                                                 "<a href='https://example.com/x?a=1;b=2 c'>away</a></p>");
    load(first);
    // Finds the link's rectangle in the document view, converts its centre to window coordinates
    // and sends a short touch there, so the tap goes through ordinary touch handling instead of a
    // direct call.
    auto tap = [&](const std::string& url) {
        std::optional<CGRect> rect = web->documentView().rectOfLink(url);
        ASSERT_TRUE(rect) << url;
        const CGPoint at = web->documentView().convertPoint(CGPointMake(rect->midX(), rect->midY()), nullptr);
        down(at);
        advance(0.05);
        up(at);
        settle();
    };
    ASSERT_EQ(web->page().links.size(), 2u);
    // Links are listed in document order: 0 is second.html and 1 is the web address.
    const std::string away = web->page().links[1];
    EXPECT_EQ(away, "https://example.com/x?a=1;b=2 c") << "a link with a scheme is taken as written";

    // Loading the first page asked the delegate too, so that entry is dropped before counting.
    delegate.asked.clear();
    tap(away);
    ASSERT_EQ(delegate.asked.size(), 1u);
    EXPECT_EQ(delegate.asked[0], std::make_pair(away, UIWebViewNavigationType::LinkClicked));
    // The delegate allowed this load, so the failure comes from the web view's own rule about
    // addresses, and the first page stays shown.
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(web->request()->URL, first);
    EXPECT_TRUE(opener->opened().empty()) << "the page's links are not the system's to open";

    tap(web->page().links[0]);
    EXPECT_EQ(web->request()->URL, second);
    EXPECT_NE(web->page().text.string().find("Second page"), std::string::npos);
    EXPECT_TRUE(web->canGoBack());
    // Going back asks the delegate like any other load, with BackForward as the type, and needs
    // settling before the request is read.
    web->goBack();
    settle();
    EXPECT_EQ(web->request()->URL, first);
    EXPECT_EQ(delegate.asked.back().second, UIWebViewNavigationType::BackForward);
}

} // namespace
} // namespace vantle::test
