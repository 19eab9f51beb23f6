/*
 * Builds small language packs on disk and drives the facade over a simulated host the way a
 * keyboard would. A test writes a pack, loads it, then sends input through event(), which runs the
 * input first and delivers the host's notices afterwards; those come back to the facade as
 * selection changes. After any step consistent() can compare the host's text and cursor with the
 * engine's, and it reports the first mismatch it finds.
 */
#include "FacadeTestSupport.h"

#include "ContextMapBuilder.h"
#include "PackWriter.h"
#include "VNTextBlockCursor.h"
#include "VNTypingController.h"
#include "VantleAPITestSeam.h"
#include "VantleAPIpImpl.h"

namespace vantle::test {

std::string writeFacadePack(const TempDir& dir, const FacadePack& pack, const std::string& name) {
    pack::PackWriter writer;
    writer.setInfo("facade-test", pack.languageTag);
    // A member without a value is skipped, so a test can leave out a default member by setting it
    // to nullopt.
    for (const auto& [member, bytes] : pack.members)
        if (bytes) writer.addMember(member, *bytes);
    std::vector<std::string> words;
    pack::NGramCounts counts;
    // The same words feed the word graph and the unigram counts, so the two agree on the
    // vocabulary. Each can still be left out on its own through the pack's flags.
    for (const auto& [word, count] : pack.words) {
        words.push_back(word);
        counts.unigrams[word] = count;
    }
    if (pack.wordGraph) writer.addWordGraph("wordlists/wordlist-master-ASCII.dawg", words);
    if (pack.contextFiles) {
        pack::ContextMapFiles files = pack::buildContextMapFiles(counts);
        writer.addMember("context/file1.idx", files.file1);
    }
    std::string path = (dir / name).string();
    writer.write(path);
    return path;
}

// The facade keeps working with this host, so host has to be declared before api in the class. The
// observer captures this, so a fixture must stay where it was built and not be copied or moved.
FacadeFixture::FacadeFixture() : api(host) {
    host.selectionObserver = [this](int start, int end) { api.cursorSelectionChanged(start, end); };
}

void FacadeFixture::load(const std::string& packPath) {
    api.setResourceFile(packPath.c_str(), "");
    api.loadResources();
    api.setCorrectionMode(VNCorrectionMode_NORMAL);
    api.setPunctuationSpaceMode(VNPunctuationSpaceMode_SETTINGS);
    api.setSpaceBreaksEnabled(true);
    api.setDeleteMode(VNDeleteMode_FAST);
    api.setPlatformKeyboardSize(320, 216);
    // The field is emptied before the session starts, so the session begins with no text and the
    // cursor at 0.
    host.reset("", 0);
    event([&] { api.startTypingSession(false); });
}

void FacadeFixture::event(const std::function<void()>& input) {
    input();
    host.deliverNotices();
}

void FacadeFixture::tapLetters(const std::string& letters, CGPoint offset) {
    std::map<VNUnicodeString, CGPoint> keys = api.getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
    for (char c : letters) {
        // at() throws std::out_of_range for a letter that has no key on this layout, so a wrong
        // letter stops the test instead of tapping somewhere else.
        CGPoint p = keys.at(VNUnicodeString(std::string(1, c)));
        // Each tap is an event of its own, so the host's notices for one letter arrive before the
        // next letter is sent.
        event([&] {
            api.sendTap(static_cast<float>(p.x + offset.x), static_cast<float>(p.y + offset.y), 0,
                        0, "");
        });
    }
}

void FacadeFixture::typeWord(const std::string& letters, CGPoint offset) {
    tapLetters(letters, offset);
    space();
}

void FacadeFixture::symbol(const std::string& text) {
    // Switching the page, tapping and switching back form one event, so notices are delivered only
    // once the letter page is active again. The tap carries its text, and its point is just 0, 0.
    event([&] {
        api.setActiveKeyboard(kVNKeyboardIDSymbols, false);
        api.sendTap(0, 0, 0, 0, VNUnicodeString(text));
        api.setActiveKeyboard(kVNKeyboardIDQWERTY, false);
    });
}

::testing::AssertionResult FacadeFixture::consistent() {
    if (host.batchDepth() != 0)
        return ::testing::AssertionFailure()
               << "batch edits unbalanced: depth " << host.batchDepth();
    if (host.maxBatchDepth() > 1)
        return ::testing::AssertionFailure() << "batch edits nested " << host.maxBatchDepth();
    VNTypingController& controller = controllerOf(api);
    try {
        // This check throws when the block cursor is broken. Catching it here turns the exception
        // into a failure message, and it runs before the text and cursor comparisons.
        controller.testTBIntegrity();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << "cursor integrity: " << e.what();
    }
    VNUnicodeString blocks = controller.getTextFromTextBlocks();
    if (!(blocks == host.text()))
        return ::testing::AssertionFailure() << "host text <" << host.text().utf8String()
                                             << "> but blocks <" << blocks.utf8String() << ">";
    if (host.cursor() != controller.getUserCursorPos())
        return ::testing::AssertionFailure()
               << "host cursor " << host.cursor() << " but engine cursor "
               << controller.getUserCursorPos();
    return ::testing::AssertionSuccess();
}

} // namespace vantle::test
