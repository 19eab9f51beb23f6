/*
 * Types lines of text into a simulated text field through the keyboard's engine manager, and
 * prints what the nearest keys alone would give beside what the field ends up holding.
 * typeIntoHost prepares the home folder, the clock and the pack before it asks for the shared
 * manager, since these must be in place when the manager starts. HostTypist then turns words into
 * noisy taps and bracketed actions into manager or field calls. The manager reaches the field
 * through HostedKeyboard, which also carries the field's change notices back to it. After each
 * input the main run loop is turned, so that this exchange can take place before the next one.
 */
#include "HostTyping.h"

#include "Typist.h"

#include <AccessPolicy.h>
#include <Clock.h>
#include <FileSystem.h>
#include <HostDocument.h>
#include <Paths.h>
#include <RunLoop.h>
#include <VNDictionaryManager.h>
#include <VNPrintable.h>
#include <VantleEngineManager.h>
#include <VantleProcess.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace vantle::tools {
namespace {

// The keyboard's main controller, reduced to what the engine manager needs.
class QuietController : public VantleEngineManagerControlDelegate {
public:
    void noNextSuggestion() override {}
    void noPreviousSuggestion() override {}
    void showSuggestions(const std::vector<std::string>&, int, VNSuggestionsType) override {}
    void selectSuggestionWithIndex(int) override {}
    // The one callback that has work to do: it passes words the engine learns or drops on to the
    // run's word list. The others are empty or give fixed answers, as there is no screen to
    // update.
    void dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                     const std::string& word) override {
        if (wordLists) wordLists->dictionaryModifiedWithWord(word, learnsWordForEvent(event));
    }
    void enableReturnKeyNow() override {}
    void undoUserInvokedEmojiKeyboard() override {}
    void teardown() override {}
    VNKeyboardID keyboardID() const override { return kVNKeyboardIDQWERTY; }
    void setKeyboardID(VNKeyboardID) override {}
    VantleKeyboardLayoutState keyboardLayoutState() const override {
        return VantleKeyboardLayoutState_SPACEBAR_ROW;
    }
    VantleKeyboardLayoutState getKeyboardState() const override { return keyboardLayoutState(); }

    // Not owned; it points into the HostedKeyboard and stays null until typeIntoHost sets it,
    // hence the test above.
    VNDictionaryManager* wordLists = nullptr;
};

// The extension's input view controller over the simulated field.
class HostedKeyboard : public VantleKeyboardExtensionInputVCDelegate, public TextInputDelegate {
public:
    // Registers itself with the document and takes itself off again in the destructor, so the
    // document has to outlive this object.
    explicit HostedKeyboard(HostDocument& document) : document_(document) {
        document_.setInputDelegate(this);
    }
    ~HostedKeyboard() override { document_.setInputDelegate(nullptr); }
    // The manager is given this object as its delegate when it is obtained, so it cannot be a
    // constructor argument. The notice handlers and addUserWordsToEngine use manager_ without a
    // test, so attach must come before the first text change.
    void attach(VantleEngineManager* manager) { manager_ = manager; }

    TextDocumentProxy* getTextDocumentProxy() override { return &document_.textDocumentProxy(); }
    bool isInLandscape() const override { return false; }
    void addUserWordsToEngine() override {
        wordLists.setApiManager(&manager_->apiManager());
        wordLists.loadDictionary();
    }
    void selectionWillChange(TextInput* input) override { manager_->selectionWillChange(input); }
    void selectionDidChange(TextInput* input) override { manager_->selectionDidChange(input); }
    void textWillChange(TextInput* input) override { manager_->textWillChange(input); }
    void textDidChange(TextInput* input) override { manager_->textDidChange(input); }

    VNDictionaryManager wordLists;

private:
    HostDocument& document_;
    VantleEngineManager* manager_ = nullptr;
};

// A home of its own for the run, so that typing here never touches the
// user's settings or word lists; kept when VANTLE_HOME names one (set to
// nothing, it names none, as everywhere).
class RunHome {
public:
    // With a configured home nothing is made and path_ stays empty, which also tells the
    // destructor to leave that folder alone. A failure is kept in error_ for the caller to look
    // at, not thrown.
    RunHome() {
        if (!paths::configuredHome().empty()) return;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantle-type-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error_ =
                "cannot make a home folder for the run (" + pattern + "): " + std::strerror(errno);
            return;
        }
        // path_ is set only once the folder exists, so the destructor cannot remove anything this
        // object did not make. The variable has to be set before paths::home() is first asked for.
        path_ = pattern;
        ::setenv("VANTLE_HOME", path_.c_str(), 1);
    }
    ~RunHome() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path bundle() const { return paths::home() / "vantle-type-bundle"; }
    // Why the run has no home of its own; empty when it has one.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

// Gives queued notices and delayed work a turn on the main loop. Without it the next input could
// reach the manager before it has heard of the field's last change.
void settle() {
    RunLoop::main().runFor(std::chrono::milliseconds(20));
}

// Strips blanks only, not tabs or line ends. For "  ab " first is 2 and the last letter is at 3,
// so two characters are kept; a text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class HostTypist {
public:
    // The names cross over here: the noise argument sets the width factor, while the seed sets up
    // the generator noise_. The generator runs on from line to line, so a line's taps depend on
    // what was typed before it.
    HostTypist(VantleEngineManager& manager, HostDocument& document, double noise, uint64_t seed)
        : manager_(manager), document_(document), noise_(seed), noiseWidths_(noise) {}

    void typeLine(const std::string& line) {
        document_.setText("");
        settle();
        manager_.configureKeyboardTextInputTrait(document_.traits());
        manager_.getPointToCharVectorMapForKeyboardSize({320, 216}, kVNKeyboardIDQWERTY);
        centres_ = manager_.apiManager().getKeymapForKeyboard(kVNKeyboardIDQWERTY, false);
        const auto q = centres_.find(VNUnicodeString("q")), w = centres_.find(VNUnicodeString("w"));
        // The distance between the centres of q and w serves as the key width, the unit of the
        // noise option. At a spacing of 32 and a noise of 0.4, taps scatter with a sigma of 12.8.
        keyWidth_ = q != centres_.end() && w != centres_.end() ? w->second.x - q->second.x : 32;
        manager_.startTypingSession();
        settle();
        plain_.clear();

        // Words are separated by blanks; an action runs from "[" to "]" and
        // may hold blanks itself.
        std::size_t at = 0;
        // In "hello [cursor:2] you" this finds a word, an action and a word. A "[" without a
        // closing "]" falls through and is typed as a word, and a bracket inside a word is typed
        // too. After the last word at may be npos, from which the search finds nothing and the
        // loop ends.
        while ((at = line.find_first_not_of(" \t", at)) != std::string::npos) {
            if (line[at] == '[') {
                const std::size_t close = line.find(']', at);
                if (close != std::string::npos) {
                    action(line.substr(at + 1, close - at - 1));
                    at = close + 1;
                    continue;
                }
            }
            const std::size_t end = line.find_first_of(" \t", at);
            word(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end;
        }
        // The plain line collects the tapped letters and marks only; actions such as [back] change
        // the field but not this text.
        std::cout << line << "\n"
                  << "  plain keyboard: " << trimmed(plain_) << "\n"
                  << "  host field:     " << trimmed(document_.text()) << "\n";
    }

private:
    void word(const std::string& text) {
        const VNUnicodeString word(text);
        bool endsWithMark = false;
        for (int i = 0; i < static_cast<int>(word.length());) {
            const int length = word.lengthOfNextGraphemeAt(i);
            const VNUnicodeString character(
                word.units().substr(static_cast<size_t>(i), static_cast<size_t>(length)));
            i += length;
            // The keymap is searched in lower case, so "H" taps the h key. The capital itself is
            // not passed on, and whether the field shows one is up to the engine.
            auto key = centres_.find(character.lowerCaseString());
            if (key == centres_.end()) {
                // A character of another page goes in as the key's own text,
                // typed from the symbols page as a person would; apostrophes
                // and hyphens join words, so they stay on the letter page.
                const std::string text = character.utf8String();
                const bool joinsWords = text == "'" || text == "-";
                if (!joinsWords) manager_.setActiveKeyboardID(kVNKeyboardIDSymbols);
                manager_.apiManager().sendTapPoint({0, 0}, text);
                if (!joinsWords) manager_.setActiveKeyboardID(kVNKeyboardIDQWERTY);
                endsWithMark = !joinsWords;
                plain_ += text;
            } else {
                const double sigma = noiseWidths_ * keyWidth_;
                // Braces evaluate their parts from left to right, so x takes the first random draw
                // and y the second. Keeping that order keeps the taps repeatable for a seed.
                const CGPoint point{key->second.x + noise_.gaussian() * sigma,
                                    key->second.y + noise_.gaussian() * sigma};
                // Looked up from the same point that the manager gets next, so both printed lines
                // describe the same taps, one without any correction.
                plain_ += manager_.apiManager()
                              .getNearestCharForPoint(point, kVNKeyboardIDQWERTY)
                              .utf8String();
                manager_.handlePoint(point);
                endsWithMark = false;
            }
            settle();
        }
        plain_ += " ";
        // A mark that ends a word brings its own space (the punctuation
        // rules place it); a swipe right there would type the mark again.
        if (endsWithMark) return;
        manager_.handleSpace(1.0f);
        settle();
    }

    void action(const std::string& name) {
        if (name == "back") {
            manager_.handleBackspace(1.0f);
        } else if (name == "next") {
            manager_.handleNextSuggestion();
        } else if (name == "previous") {
            manager_.handlePreviousSuggestion();
        } else if (name == "enter") {
            manager_.handleNewline();
        } else if (name.rfind("cursor:", 0) == 0) {
            // Both prefixes are seven characters long, so "cursor:5" is read from the 5 on. atoi
            // gives 0 for text that is not a number, which puts the cursor at the start.
            const int position = std::atoi(name.c_str() + 7);
            document_.setSelectedRange({position, 0});
        } else if (name.rfind("insert:", 0) == 0) {
            document_.replaceRange(document_.selection(), name.substr(7));
        } else {
            std::cerr << "vantle-type: unknown action [" << vnPrintable(name) << "]\n";
        }
        settle();
    }

    VantleEngineManager& manager_;
    HostDocument& document_;
    TapNoise noise_;
    double noiseWidths_;
    std::map<VNUnicodeString, CGPoint> centres_;
    double keyWidth_ = 32;
    std::string plain_;
};

} // namespace

int typeIntoHost(const HostTypingOptions& options) {
    // Declared first and so destroyed last: a temporary home is removed after the document and the
    // keyboard are gone.
    RunHome home;
    if (!home.error().empty()) {
        std::cerr << "vantle-type: " << vnPrintable(home.error()) << "\n";
        return 1;
    }
    Bundle::setMainIdentifier(VANTLE_EXTENSION_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    // Delays play out at once: the host's notices and the keyboard's
    // delayed cursor moves run in order without waiting for the wall clock.
    Clock::setCurrent(std::make_shared<VirtualClock>(std::chrono::system_clock::now()));

    // Needed because a symbolic link can be made to a file that does not exist; without this test
    // a wrong path would surface only when the language is loaded.
    if (!std::filesystem::is_regular_file(options.pack)) {
        std::cerr << "vantle-type: cannot read the language pack " << vnPrintable(options.pack)
                  << "\n";
        return 1;
    }
    // The pack stands in the bundle under the name the keyboard looks for.
    const std::filesystem::path bundle = home.bundle();
    // Made as the keyboard makes its folders: the user's alone.
    if (MaybeError made = fs::createDirectory(bundle, true)) {
        // The pack is fine: it is the home that cannot be written.
        std::cerr << "vantle-type: cannot use the home folder "
                  << vnPrintable(paths::home().string())
                  << " (VANTLE_HOME): " << std::strerror(static_cast<int>(made->code)) << "\n";
        return 1;
    }
    std::error_code error;
    const std::filesystem::path pack = bundle / "resourceArchive-en-US.jet";
    // A home that is kept may still hold the link of an earlier run, and create_symlink fails on
    // an existing name. The error of the removal is overwritten by the next call, which is the one
    // that counts.
    std::filesystem::remove(pack, error);
    // A relative link target is resolved from the link's own folder, not from the working
    // directory, so the path is made absolute.
    std::filesystem::create_symlink(std::filesystem::absolute(options.pack), pack, error);
    if (error) {
        std::cerr << "vantle-type: cannot use the language pack " << vnPrintable(options.pack)
                  << ": " << error.message() << "\n";
        return 1;
    }
    paths::setBundleResourcesDirectory(bundle);

    // The order of these locals matters: they are destroyed in reverse, so the keyboard can still
    // take itself off the document.
    HostDocument document(RunLoop::main());
    HostedKeyboard keyboard(document);
    QuietController controller;
    controller.wordLists = &keyboard.wordLists;
    VantleEngineManager& manager =
        VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(&controller, &keyboard);
    keyboard.attach(&manager);
    if (!manager.isResourceLoaded()) {
        Error failure;
        // Loading is tried again just to learn the reason for the message; the run ends with
        // status 1 whatever this call returns.
        manager.loadLanguage("en-US", &failure);
        std::cerr << "vantle-type: cannot load the language pack " << vnPrintable(options.pack)
                  << ": "
                  << vnPrintable(failure.failureReason.empty() ? failure.description
                                                               : failure.failureReason)
                  << "\n";
        manager.setControlDelegate(nullptr);
        manager.setDataDelegate(nullptr);
        return 1;
    }
    keyboard.addUserWordsToEngine();

    HostTypist typist(manager, document, options.noise, options.seed);
    // Lines given in the options take the place of standard input, which is then not read at all.
    // From input, lines holding nothing but blanks, tabs or a carriage return are skipped.
    if (!options.lines.empty()) {
        for (const std::string& line : options.lines)
            typist.typeLine(line);
    } else {
        std::string line;
        while (std::getline(std::cin, line))
            if (line.find_first_not_of(" \t\r") != std::string::npos) typist.typeLine(line);
    }
    // The shared manager lives on after this function, while both delegates are locals, so it must
    // let go of them before they are destroyed. The failed-load path above does the same.
    manager.setControlDelegate(nullptr);
    manager.setDataDelegate(nullptr);
    return 0;
}

} // namespace vantle::tools
