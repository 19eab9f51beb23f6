#pragma once
// The badges page inside the launched app, each test in its own process: the
// app's bundle from the build, a virtual clock, recording analytics, links
// and animations. The keyboard is a real second process when a test needs
// one: it reports usage events, or runs and proves full access.

#include "../AppTestSupport.h"

#include <BadgeCollectionViewCell.h>
#include <BadgesViewController.h>
#include <EventManager.h>

#include <CAAnimation.h>
#include <UIActivityViewController.h>
#include <UIURLOpener.h>
#include <UIViewTransition.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle::test {

class BadgesPageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        CAAnimationLog::setRecording(true);
        CAAnimationLog::clear();
        app().setURLOpener(links);
        std::filesystem::create_directories(keyboardExe.parent_path());
        std::filesystem::copy_file(VANTLE_SERVICES_PEER, keyboardExe);
        VantleExtensionSetupStatus::setKeyboardExecutable(keyboardExe);
        keyboardIsSetUp(true, true);
    }
    void TearDown() override {
        if (keyboard) {
            keyboard->closeInput();
            keyboard->wait();
        }
        CAAnimationLog::setRecording(false);
        AppTest::TearDown();
    }

    // The keyboard runs with full access, as the page asks it from here.
    void keyboardRunsWithFullAccess() {
        keyboard = std::make_unique<Subprocess>(
            keyboardExe.string(), std::vector<std::string>{"keyboard", "full", "status"});
        ASSERT_EQ(keyboard->readLine(), "ready shared");
    }
    // The keyboard reports n events of a code (each of the value).
    void keyboardReports(const std::string& code, int n, int value = 1) {
        ASSERT_EQ(runToEnd(keyboardExe.string(), {"keyboard", "full", "report", code,
                                                  std::to_string(n), std::to_string(value)}),
                  0);
    }

    void launch() {
        app().launch("AppDelegate");
        settle();
    }
    // The page made selected by its tab, as a user does.
    void showPage() {
        host.tap(*tabs().tabBar()->tabBarItems()[BadgesViewController::kPageIndex]);
        advance(1);
    }
    BadgesViewController& page() {
        return *std::dynamic_pointer_cast<BadgesViewController>(tabs().badgesViewController());
    }
    UICollectionView& cards() { return *page().collectionView(); }
    // The card of a badge by name ("DashSwiper").
    std::shared_ptr<BadgeCollectionViewCell> card(std::string_view name) {
        const std::string identifier = "com.vantle.badge." + std::string(name);
        page().view()->layoutIfNeeded();
        cards().layoutIfNeeded();
        for (const auto& cell : cards().visibleCells())
            if (auto c = std::dynamic_pointer_cast<BadgeCollectionViewCell>(cell);
                c && c->badge() && c->badge()->badgeIdentifier == identifier)
                return c;
        return nullptr;
    }
    std::int64_t counter(const char* name) {
        return EventManager::sharedManager().countForEventIdentifier(name);
    }
    UIActivityViewController* shareSheet() {
        return dynamic_cast<UIActivityViewController*>(
            app().keyWindow()->rootViewController()->presentedViewController());
    }
    bool loggedLine(std::string_view part) const {
        return std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }

    std::filesystem::path keyboardExe = home / "bin" / "vantle-keyboard";
    std::unique_ptr<Subprocess> keyboard;
    std::shared_ptr<UIRecordingURLOpener> links = std::make_shared<UIRecordingURLOpener>();
};

} // namespace vantle::test
