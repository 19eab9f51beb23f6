#pragma once
// The extension presented by the system's stand-in (KeyboardHost) on its
// notes field, over the kit tests' fixture: a fresh home, a bundle with a
// tiny pack (or, for end-to-end runs, the bundled US English pack), the
// virtual clock and recording services.

#include "KeyboardUITestSupport.h"

#include <KeyboardHost.h>
#include <VantleNotifications.h>

#include <memory>

namespace vantle::test {

class ExtensionTest : public KeyboardUITest {
protected:
    void SetUp() override {
        KeyboardUITest::SetUp();
        host = std::make_unique<KeyboardHost>();
    }
    void TearDown() override {
        host.reset();
        KeyboardUITest::TearDown();
    }

    // The bundled pack in place of the tiny one.
    void useBundledPack() {
        const std::filesystem::path pack = bundle / "resourceArchive-en-US.jet";
        std::filesystem::remove(pack);
        std::filesystem::create_symlink(
            std::filesystem::path(VANTLE_BUILD_RESOURCES) / pack.filename(), pack);
    }

    void present() {
        Error error;
        ASSERT_TRUE(host->present(&error)) << error.description;
    }
    ExtensionPointKeyboardViewController& keyboard() const { return *host->keyboard(); }
    VantleViewController& mainController() const { return *keyboard().vantleViewController(); }
    UIView& inputView() const { return *host->inputView(); }

    // What the containing app does: a notification typed at the end of its field.
    void typeNotification(const std::string& payload, const std::string& before = "") {
        host->document().setText(before + VantleNotifications::createNotificationWithPayload(payload));
        advance(0.05);
        host->layout();
    }

    CGPoint keyCentre(const std::string& label) const {
        for (const auto& key : host->keys())
            if (key.label == label) return CGPointMake(key.frame.midX(), key.frame.midY());
        ADD_FAILURE() << "no key " << label;
        return {};
    }
    // A tap on a key of the drawn keyboard, then time for the field's notices.
    void tapKeyOf(const std::string& label) {
        const CGPoint at = keyCentre(label);
        char text[128];
        std::snprintf(text, sizeof text, "0 0 down %.2f %.2f\n0.08 0 up %.2f %.2f\n", at.x, at.y,
                      at.x, at.y);
        Error error;
        auto script = UITouchScript::parse(text, "inline", &error);
        ASSERT_TRUE(script) << error.description;
        ASSERT_FALSE(host->play(*script));
        advance(0.2);
    }

    std::unique_ptr<KeyboardHost> host;
};

} // namespace vantle::test
