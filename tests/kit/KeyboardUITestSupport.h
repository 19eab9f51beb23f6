#pragma once
// The keyboard's views and main controller over a tiny pack, on the bridge
// tests' set-up (a fresh home folder and bundle, the keyboard's identity
// with full access, a virtual clock and recording reporters, all before any
// process-wide service exists), with a pack that has accents and a
// recording sound service that hears clicks. The controller sits in a window of the
// screen's width at the bottom of the screen, typing into a simulated host
// field through a stand-in for the extension's input view controller.

#include "BridgeTestSupport.h"

#include <CAAnimation.h>
#include <Clock.h>
#include <CrashReporter.h>
#include <HostDocument.h>
#include <Paths.h>
#include <RunLoop.h>
#include <TempDir.h>
#include <TinyPack.h>
#include <UIDevice.h>
#include <UIScreen.h>
#include <UISeconds.h>
#include <UITouchScript.h>
#include <UIWindow.h>
#include <VantleAudioFeedback.h>
#include <VantleProcess.h>
#include <VantleSettingsManager.h>
#include <VantleViewController.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle::test {

class RecordingSounds : public VantleAudioFeedback {
public:
    std::vector<std::string> cues;
    void playFlickSound() override { cues.push_back("flick"); }
    void playFlickUpdDownSound() override { cues.push_back("flickUpDown"); }
    void announceKeyboardForID(VNKeyboardID) override {}
    void performAudioFeedbackFromString(std::string_view) override {}
    void playTockSound() override { cues.push_back("tock"); }
};

// What the extension's input view controller is to the main controller.
class FakeClient : public VantleKeyboardExtensionInputVCDelegate {
public:
    explicit FakeClient(HostDocument& document) : document_(document) {}
    TextDocumentProxy* getTextDocumentProxy() override { return &document_.textDocumentProxy(); }
    bool isInLandscape() const override { return landscape; }
    void addUserWordsToEngine() override {}
    bool landscape = false;

private:
    HostDocument& document_;
};

inline pack::TinyPack tinyKeyboardPack() {
    pack::TinyPack pack;
    pack.words = {{"the", 500}, {"hello", 90}, {"world", 80}, {"cat", 40}, {"café", 10}};
    pack.bigrams = {{"hello world", 20}};
    pack.commonLayout = "#accents\naàáâ\neéèê\noôöò\n";
    return pack;
}

class KeyboardUITest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        CrashReporter::setShared(reporter);
        VantleAudioFeedback::setShared(sounds);
        UIScreen::mainScreen().setBounds(CGRectMake(0, 0, 375, 667));
        pack::writeTinyPack(packToWrite(), bundle / "resourceArchive-en-US.jet");
        // The key images the build drew, as the keyboard's bundle holds them.
        for (const auto& entry : std::filesystem::directory_iterator(VANTLE_BUILD_RESOURCES))
            if (entry.path().extension() == ".png")
                std::filesystem::create_symlink(entry.path(), bundle / entry.path().filename());
        field = std::make_unique<HostDocument>(RunLoop::main());
        client = std::make_unique<FakeClient>(*field);
        CAAnimationLog::clear();
        CAAnimationLog::setRecording(true);
    }
    void TearDown() override {
        CAAnimationLog::setRecording(false);
        if (controller) controller->teardown();
        controller.reset();
    }

    virtual pack::TinyPack packToWrite() const { return tinyKeyboardPack(); }

    static VantleSettingsManager& settings() { return VantleSettingsManager::sharedSettingsManager(); }

    // The main controller, in a window at the bottom of the screen, laid out.
    VantleViewController& start() {
        controller = VantleViewController::initWithClient(client.get(), &field->textDocumentProxy());
        window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
        place();
        return *controller;
    }
    // Puts the controller's view at the bottom of the window, as tall as it is.
    void place() {
        UIView& view = *controller->view();
        if (!view.superview()) window->addSubview(controller->view());
        const CGRect frame = view.frame();
        view.setFrame(CGRectMake(0, window->bounds().size.height - frame.size.height,
                                 frame.size.width, frame.size.height));
        window->layoutIfNeeded();
    }

    VantleKeyPadView& keyPad() const { return *controller->keyPadView(); }
    // A key's centre in the base view's (the keyboard's) coordinates.
    CGPoint centreOf(const std::string& label) const {
        VantleKey* key = keyPad().keyViewForLabel(label);
        EXPECT_NE(key, nullptr) << label;
        if (!key) return {};
        return key->convertPoint(CGPointMake(key->bounds().midX(), key->bounds().midY()),
                                 controller->keyboardBaseView());
    }

    // The texts of the passing messages over the key pad.
    std::vector<std::string> keyPadMessages() const {
        std::vector<std::string> texts;
        for (const auto& subview : keyPad().subviews())
            if (auto* label = dynamic_cast<UILabel*>(subview.get());
                label && !dynamic_cast<VantleKey*>(subview.get()))
                texts.push_back(label->text());
        return texts;
    }
    // The centre of a control-pad key in the base view's coordinates.
    CGPoint centreOf(VantleControlPadKey key) const {
        const UIButton& button = controller->controlPadVC()->button(key);
        return button.convertPoint(CGPointMake(button.bounds().midX(), button.bounds().midY()),
                                   controller->keyboardBaseView());
    }

    void play(const std::string& script) {
        Error error;
        auto parsed = UITouchScript::parse(script, "inline", &error);
        ASSERT_TRUE(parsed) << error.description;
        MaybeError failed = parsed->play(*controller->keyboardBaseView());
        ASSERT_FALSE(failed) << failed->description;
    }
    // A tap at a point of the keyboard, then time for the field's notices.
    void tap(CGPoint at) {
        char line[128];
        std::snprintf(line, sizeof line, "0 0 down %.2f %.2f\n0.08 0 up %.2f %.2f\n", at.x, at.y,
                      at.x, at.y);
        play(line);
        advance(0.2);
    }
    void swipe(CGPoint from, double dx) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "0 0 down %.2f %.2f\n0.04 0 move %.2f %.2f\n0.08 0 move %.2f %.2f\n"
                      "0.12 0 up %.2f %.2f\n",
                      from.x, from.y, from.x + dx / 3, from.y, from.x + 2 * dx / 3, from.y,
                      from.x + dx, from.y);
        play(line);
        advance(0.2);
    }
    void typeWord(const std::string& word) {
        for (char c : word) tap(centreOf(std::string(1, c)));
    }
    static void advance(double seconds) { RunLoop::main().runFor(durationFromSeconds(seconds)); }

    std::shared_ptr<RecordingCrashReporter> reporter = std::make_shared<RecordingCrashReporter>();
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();
    // Made once the clock is in place.
    std::unique_ptr<HostDocument> field;
    std::unique_ptr<FakeClient> client;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<VantleViewController> controller;
};

} // namespace vantle::test
