// vantle-keyboard: the keyboard extension in a window of its own, typing
// into a notes field above it, the mouse acting as the finger; or, with
// --headless, a touch script played on a virtual clock, the field's text
// printed and the screen written as a picture. With --serve it is the
// keyboard of whichever field of another process has focus, over the
// text-input service.

#include "KeyboardHost.h"
#include "ServedKeyboardHost.h"

#include <Clock.h>
#include <ExtensionPointKeyboardViewController.h>
#include <Paths.h>
#include <RunLoop.h>
#include <UIDevice.h>
#include <UIScreen.h>
#include <UISeconds.h>
#include <UITouchScript.h>
#include <VantleProcess.h>
#include <Window.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: vantle-keyboard [--screen WxH] [--pad]\n"
    "       vantle-keyboard --headless --touches FILE [--png OUT] [--screen WxH] [--pad]\n"
    "       vantle-keyboard --print-keys [--screen WxH] [--pad]\n"
    "       vantle-keyboard --serve [--headless --touches FILE [--png OUT]] [--screen WxH] [--pad]\n"
    "  (default)       a window: the notes field above the keyboard; the left mouse\n"
    "                  button is one finger, the right button two\n"
    "  --headless      no window: play the touch script on a virtual clock, let the\n"
    "                  keyboard settle for 2 s, print \"text: <field>\"\n"
    "  --touches FILE  the script: \"<seconds> <finger> down|move|up|cancel <x> <y>\"\n"
    "                  a line, points in the keyboard's (input view's) coordinates\n"
    "  --png OUT       also write the screen as a PNG picture\n"
    "  --print-keys    print the current page's keys, \"label x y width height\" a\n"
    "                  line in the keyboard's coordinates, and exit\n"
    "  --serve         be the keyboard of fields of other programs: print \"serving\n"
    "                  text input at PATH\", then show the keyboard in a window while\n"
    "                  a field has focus; with --headless, wait for a field, play the\n"
    "                  script on it in real time, print \"text: <field>\" as the\n"
    "                  keyboard sees it, disconnect and exit\n"
    "  --screen WxH    the screen in points (default 375x667; wider than tall is\n"
    "                  landscape)\n"
    "  --pad           run as on a pad\n";

constexpr double kSettleSeconds = 2;

struct Options {
    bool serve = false;
    bool headless = false;
    bool printKeys = false;
    bool pad = false;
    std::optional<std::string> touches;
    std::optional<std::string> png;
    double width = 375;
    double height = 667;
};

[[noreturn]] void usageError(const std::string& message) {
    std::cerr << "vantle-keyboard: " << message << "\n" << kUsage;
    std::exit(2);
}

bool parseScreen(std::string_view text, Options& o) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
    auto [we, wc] = std::from_chars(ws.data(), ws.data() + ws.size(), w);
    auto [he, hc] = std::from_chars(hs.data(), hs.data() + hs.size(), h);
    if (wc != std::errc() || hc != std::errc() || we != ws.data() + ws.size() ||
        he != hs.data() + hs.size())
        return false;
    // A screen a keyboard can be laid out on, and no larger than any display.
    if (w < 200 || h < 200 || w > 4096 || h > 4096) return false;
    o.width = w;
    o.height = h;
    return true;
}

Options parseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--serve")
            o.serve = true;
        else if (arg == "--print-keys")
            o.printKeys = true;
        else if (arg == "--pad")
            o.pad = true;
        else if (arg == "--touches")
            o.touches = value();
        else if (arg == "--png")
            o.png = value();
        else if (arg == "--screen") {
            const std::string screen = value();
            if (!parseScreen(screen, o))
                usageError("bad screen size \"" + screen + "\" (WxH, 200 to 4096 points each)");
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else
            usageError("unknown option " + arg);
    }
    if (o.printKeys && (o.headless || o.touches || o.png))
        usageError("--print-keys takes no script and writes no picture");
    if (o.printKeys && o.serve) usageError("--print-keys and --serve go apart");
    if ((o.touches || o.png) && !o.headless)
        usageError("--touches and --png go with --headless");
    if (o.headless && !o.touches) usageError("--headless needs --touches FILE");
    return o;
}

void printKeys(vantle::KeyboardHost& host) {
    for (const auto& key : host.keys()) {
        std::printf("%s %.1f %.1f %.1f %.1f\n", key.label.c_str(), key.frame.origin.x,
                    key.frame.origin.y, key.frame.size.width, key.frame.size.height);
    }
}

int runHeadless(vantle::KeyboardHost& host, const vantle::UITouchScript& script,
                const Options& o) {
    if (vantle::MaybeError failed = host.play(script)) {
        std::cerr << "vantle-keyboard: " << failed->description << "\n";
        return 1;
    }
    host.settle(kSettleSeconds);
    std::cout << "text: " << host.document().text() << std::endl;
    if (o.png) {
        vantle::RenderedImage picture = host.render();
        if (vantle::MaybeError failed = picture.writePNG(*o.png)) {
            std::cerr << "vantle-keyboard: cannot write " << *o.png << ": "
                      << failed->description << "\n";
            return 1;
        }
    }
    return 0;
}

// The served keyboard's field, once the script has played: the keyboard's
// edits must have reached the host, and its delayed work have run.
constexpr double kServedSettleSeconds = 0.5;
constexpr double kServedCatchUpSeconds = 5;

int runServeHeadless(vantle::ServedKeyboardHost& host, const vantle::UITouchScript& script,
                     const Options& o) {
    vantle::RunLoop& loop = vantle::RunLoop::main();
    bool focused = false;
    vantle::MaybeError failed;
    host.setFocusHandler([&](const vantle::MaybeError& error) {
        focused = true;
        failed = error;
        loop.stop();
    });
    loop.run(); // until a field takes the keyboard
    host.setFocusHandler(nullptr);
    if (!focused) return 1;
    if (failed) {
        std::cerr << "vantle-keyboard: " << failed->description << " (" << failed->failureReason
                  << ")\n";
        return 1;
    }
    if (vantle::MaybeError played = host.play(script)) {
        std::cerr << "vantle-keyboard: " << played->description << "\n";
        return 1;
    }
    loop.runFor(vantle::durationFromSeconds(kServedSettleSeconds));
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(kServedCatchUpSeconds * 1000));
    while (host.proxy() && host.proxy()->isAttached() && host.proxy()->unacknowledgedEdits() > 0 &&
           std::chrono::steady_clock::now() < deadline)
        loop.runFor(std::chrono::milliseconds(5));
    std::cout << "text: " << host.fieldText() << std::endl;
    int status = 0;
    if (o.png) {
        vantle::RenderedImage picture = host.render();
        if (vantle::MaybeError written = picture.writePNG(*o.png)) {
            std::cerr << "vantle-keyboard: cannot write " << *o.png << ": "
                      << written->description << "\n";
            status = 1;
        }
    }
    host.stop();
    return status;
}

int runServeWindow(vantle::ServedKeyboardHost& host, const Options& o) {
    (void)o;
    vantle::Error error;
    std::unique_ptr<vantle::Window> window = vantle::Window::open(
        {"Vantle keyboard (serving text input)", host.window().bounds().size}, &error);
    if (!window) {
        std::cerr << "vantle-keyboard: " << error.description << ": " << error.failureReason
                  << "\n";
        return 1;
    }
    host.setFocusHandler([](const vantle::MaybeError& failed) {
        if (failed) std::cerr << "vantle-keyboard: " << failed->description << "\n";
    });
    window->showView(host.windowPointer());
    window->setBeforeDraw([&host] { host.layout(); });
    window->run();
    return 0;
}

int runServe(const Options& o, const std::optional<vantle::UITouchScript>& script) {
    vantle::ServedKeyboardHost host;
    if (vantle::MaybeError error = host.start()) {
        std::cerr << "vantle-keyboard: " << error->description << "\n";
        return 1;
    }
    std::cout << "serving text input at " << host.socketPath().string() << std::endl;
    return o.headless ? runServeHeadless(host, *script, o) : runServeWindow(host, o);
}

int runWindow(vantle::KeyboardHost& host, const Options& o) {
    vantle::Error error;
    std::unique_ptr<vantle::Window> window =
        vantle::Window::open({"Vantle keyboard", CGSizeMake(o.width, o.height)}, &error);
    if (!window) {
        std::cerr << "vantle-keyboard: " << error.description << ": " << error.failureReason
                  << "\n";
        return 1;
    }
    window->showView(host.windowPointer());
    // The system lays the keyboard out before every drawing, as the field
    // or the keyboard's own size changes.
    window->setBeforeDraw([&host] { host.layout(); });
    window->run();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parseOptions(argc, argv);

    // The script is checked whole before anything starts.
    std::optional<vantle::UITouchScript> script;
    if (o.touches) {
        vantle::Error error;
        script = vantle::UITouchScript::load(*o.touches, &error);
        if (!script) {
            std::cerr << error.description << "\n";
            return 2;
        }
    }

    // A recorded script plays on a clock of its own, from now; a served
    // keyboard answers another process and keeps the system's time.
    if (o.headless && !o.serve)
        vantle::Clock::setCurrent(std::make_shared<vantle::VirtualClock>(std::chrono::system_clock::now()));

    vantle::Bundle::setMainIdentifier(vantle::VANTLE_EXTENSION_BUNDLE_ID);
    vantle::paths::provisionAppGroupContainer(vantle::VANTLE_APP_GROUP);
    vantle::paths::provisionProcessFolders();
    vantle::UIScreen::mainScreen().setBounds(CGRectMake(0, 0, o.width, o.height));
    if (o.pad) vantle::UIDevice::currentDevice().setUserInterfaceIdiom(vantle::UIUserInterfaceIdiom::Pad);

    vantle::ExtensionPointKeyboardViewController::load();
    if (o.serve) return runServe(o, script);
    vantle::KeyboardHost host;
    vantle::Error error;
    if (!host.present(&error)) {
        std::cerr << "vantle-keyboard: " << error.description << " (" << error.failureReason
                  << ")\n";
        return 1;
    }
    if (o.printKeys) {
        printKeys(host);
        return 0;
    }
    if (o.headless) return runHeadless(host, *script, o);
    return runWindow(host, o);
}
