#include "VantleAppHost.h"

#include "VNTabBarViewController.h"

#include <Json.h>
#include <Log.h>
#include <RunLoop.h>
#include <ThemeManager.h>
#include <UIApplication.h>
#include <UINavigationController.h>
#include <UISeconds.h>
#include <UIStoryboard.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleProcess.h>
#include <ViewRenderer.h>
#include <Window.h>

#include <BackgroundTasks.h>
#include <InputModes.h>
#include <SystemKeyboards.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <mutex>

namespace vantle {

namespace {

struct Registered {
    VantleAppHost::CommandInfo info;
    VantleAppHost::Command command;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, Registered, std::less<>> commands;
    std::vector<std::pair<std::string, std::function<Value()>>> stateFields;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The script's own commands, with their argument counts.
const std::map<std::string, VantleAppHost::CommandInfo, std::less<>>& builtIns() {
    static const std::map<std::string, VantleAppHost::CommandInfo, std::less<>> commands = {
        {"system", {1, 2, false}},     {"launch", {0, 0, false}}, {"tap", {1, 1, true}},
        {"drag", {4, 4, true}},        {"wait", {1, 1, true}},    {"background", {0, 0, true}},
        {"activate", {0, 0, true}},    {"size", {2, 2, true}},    {"png", {1, 1, true}},
        {"state", {0, 0, true}},
    };
    return commands;
}

bool isShown(const UIView& view) {
    for (const UIView* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01) return false;
    return true;
}

// The front-most match: later subviews first, a view's subviews before itself.
UIView* findLabelled(UIView& view, std::string_view label, const CGRect& screen, bool& offScreen) {
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (UIView* found = findLabelled(**it, label, screen, offScreen)) return found;
    if (view.accessibilityLabel() != label || !isShown(view)) return nullptr;
    const CGRect frame = view.convertRect(view.bounds(), nullptr);
    const CGPoint centre{frame.midX(), frame.midY()};
    if (!screen.contains(centre)) {
        offScreen = true;
        return nullptr;
    }
    return &view;
}

std::string describeStyle(UIStatusBarStyle style) {
    return style == UIStatusBarStyle::LightContent ? "lightContent" : "default";
}

void settle() {
    RunLoop::main().runUntilIdle();
}

// How often a wait looks at what the main run loop was handed meanwhile.
constexpr std::chrono::milliseconds kWaitSlice{20};

} // namespace

void VantleAppHost::registerCommand(std::string name, std::size_t minimumArguments,
                                    std::size_t maximumArguments, bool needsApp, Command command) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.commands.insert_or_assign(std::move(name),
                                Registered{{minimumArguments, maximumArguments, needsApp}, std::move(command)});
}

std::optional<VantleAppHost::CommandInfo> VantleAppHost::commandInfo(std::string_view name) {
    if (auto it = builtIns().find(name); it != builtIns().end()) return it->second;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.commands.find(name); it != r.commands.end()) return it->second.info;
    return std::nullopt;
}

void VantleAppHost::addStateField(std::string name, std::function<Value()> field) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.stateFields.emplace_back(std::move(name), std::move(field));
}

// --- The system's side -------------------------------------------------------------------

MaybeError VantleAppHost::addKeyboardToSettings() {
    return addSystemKeyboard(VANTLE_EXTENSION_BUNDLE_ID);
}

void VantleAppHost::setInputMode(const std::string& identifier) {
    setCurrentInputMode(identifier == "none" ? std::nullopt : std::optional<std::string>(identifier));
}

// --- The app ---------------------------------------------------------------------------------

void VantleAppHost::launch() {
    if (launched_) return;
    launched_ = true;
    UIApplication::sharedApplication().launch("AppDelegate");
    settle();
}

bool VantleAppHost::quit() {
    UIApplication& application = UIApplication::sharedApplication();
    application.terminate();
    settle();
    application.expireBackgroundTasks();
    settle();
    BackgroundTasks& tasks = BackgroundTasks::shared();
    if (tasks.openCount() == 0) return true;
    log(LogLevel::Info, "app",
        "Waiting for " + std::to_string(tasks.openCount()) + " background tasks to end");
    const auto deadline = std::chrono::steady_clock::now() + BackgroundTasks::kMaximumWait;
    // What the tasks post back to the main thread (their completions, the
    // end of the task itself) still runs while the app waits.
    while (tasks.openCount() > 0) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) break;
        tasks.waitForOpenTasks(std::min<std::chrono::milliseconds>(
            kWaitSlice, std::chrono::duration_cast<std::chrono::milliseconds>(left) +
                            std::chrono::milliseconds(1)));
        settle();
    }
    if (tasks.openCount() == 0) return true;
    log(LogLevel::Warning, "app",
        std::to_string(tasks.openCount()) + " background tasks were still open when the app quit");
    return false;
}

std::shared_ptr<UIWindow> VantleAppHost::appWindow() const {
    UIApplicationDelegate* delegate = UIApplication::sharedApplication().delegate();
    return delegate ? delegate->window() : nullptr;
}

VNTabBarViewController* VantleAppHost::tabBarController() const {
    auto window = appWindow();
    if (!window || !window->rootViewController()) return nullptr;
    UIViewController* root = window->rootViewController().get();
    if (auto* tabs = dynamic_cast<VNTabBarViewController*>(root)) return tabs;
    if (auto* navigation = dynamic_cast<UINavigationController*>(root))
        for (const auto& controller : navigation->viewControllers())
            if (auto* tabs = dynamic_cast<VNTabBarViewController*>(controller.get())) return tabs;
    return nullptr;
}

UIView* VantleAppHost::viewLabelled(std::string_view label, Error* error) const {
    auto window = appWindow();
    if (!window) {
        if (error) *error = Error{"vantle.app", 2, "the app has no window", ""};
        return nullptr;
    }
    window->layoutIfNeeded();
    bool offScreen = false;
    UIView* found = findLabelled(*window, label, window->bounds(), offScreen);
    if (!found && error)
        *error = Error{"vantle.app", 3,
                       offScreen ? "the view \"" + std::string(label) + "\" is not on screen"
                                 : "no view on screen is labelled \"" + std::string(label) + "\"",
                       ""};
    return found;
}

UITouchFeed& VantleAppHost::feed() {
    if (!feed_) feed_ = std::make_unique<UITouchFeed>(appWindow());
    return *feed_;
}

void VantleAppHost::tap(UIView& view) {
    const CGRect frame = view.convertRect(view.bounds(), nullptr);
    const CGPoint centre{frame.midX(), frame.midY()};
    feed().deliver(UITouchPhase::Began, {{1, centre}});
    RunLoop::main().runFor(durationFromSeconds(kTapSeconds));
    feed().deliver(UITouchPhase::Ended, {{1, centre}});
    settle();
}

void VantleAppHost::drag(UIView& view, double dx, double dy, double seconds) {
    const CGRect frame = view.convertRect(view.bounds(), nullptr);
    const CGPoint start{frame.midX(), frame.midY()};
    feed().deliver(UITouchPhase::Began, {{1, start}});
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kDragStep)));
    const double step = seconds / steps;
    CGPoint at = start;
    for (int i = 1; i <= steps; ++i) {
        RunLoop::main().runFor(durationFromSeconds(step));
        at = {start.x + dx * i / steps, start.y + dy * i / steps};
        feed().deliver(UITouchPhase::Moved, {{1, at}});
    }
    feed().deliver(UITouchPhase::Ended, {{1, at}});
    settle();
}

MaybeError VantleAppHost::writePicture(const std::filesystem::path& file) const {
    auto window = appWindow();
    if (!window) return Error{"vantle.app", 2, "the app has no window", ""};
    RenderedImage picture = ViewRenderer::render(*window);
    return picture.writePNG(file);
}

Value VantleAppHost::state() const {
    Dictionary fields;
    VNTabBarViewController* tabs = tabBarController();
    fields["selectedIndex"] = tabs ? Value(static_cast<std::int64_t>(tabs->selectedIndex())) : Value();
    Value presented;
    if (auto window = appWindow(); window && window->rootViewController())
        if (UIViewController* shown = window->rootViewController()->presentedViewController())
            presented = shown->storyboardIdentifier();
    fields["presented"] = presented;
    fields["theme"] = ThemeManager::sharedManager().currentTheme();
    fields["statusBarStyle"] = describeStyle(UIApplication::sharedApplication().statusBarStyle());
    std::vector<std::pair<std::string, std::function<Value()>>> extra;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        extra = r.stateFields;
    }
    for (const auto& [name, field] : extra) fields[name] = field();
    return fields;
}

MaybeError VantleAppHost::run(const AppScriptLine& line, const std::filesystem::path& pictureFolder) {
    const auto& args = line.arguments;
    const std::string& c = line.command;
    if (c == "system") {
        if (args[0] == "add-keyboard") return addKeyboardToSettings();
        setInputMode(args[1]);
        settle();
        return std::nullopt;
    }
    if (c == "launch") {
        launch();
        return std::nullopt;
    }
    if (c == "tap" || c == "drag") {
        Error error;
        UIView* view = viewLabelled(args[0], &error);
        if (!view) return error;
        if (c == "tap")
            tap(*view);
        else
            drag(*view, *AppScript::number(args[1]), *AppScript::number(args[2]),
                 *AppScript::number(args[3]));
        return std::nullopt;
    }
    if (c == "wait") {
        RunLoop::main().runFor(durationFromSeconds(*AppScript::number(args[0])));
        return std::nullopt;
    }
    if (c == "background") {
        UIApplication::sharedApplication().enterBackground();
        settle();
        return std::nullopt;
    }
    if (c == "activate") {
        UIApplication::sharedApplication().activate();
        settle();
        return std::nullopt;
    }
    if (c == "size") {
        auto window = appWindow();
        if (!window) return Error{"vantle.app", 2, "the app has no window", ""};
        const double duration = 0.3;
        window->transitionToSize(CGSizeMake(*AppScript::number(args[0]), *AppScript::number(args[1])),
                                 duration);
        // The turn is over before the next line.
        RunLoop::main().runFor(durationFromSeconds(duration));
        settle();
        return std::nullopt;
    }
    if (c == "png") {
        std::string name = args[0];
        if (std::filesystem::path(name).extension() != ".png") name += ".png";
        return writePicture(pictureFolder / name);
    }
    if (c == "state") {
        std::cout << json::serialize(state()) << std::endl;
        return std::nullopt;
    }
    Command command;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        if (auto it = r.commands.find(c); it != r.commands.end()) command = it->second.command;
    }
    if (!command) return Error{"vantle.app.script", 1, "unknown command \"" + c + "\"", ""};
    MaybeError error = command(*this, args);
    settle();
    return error;
}

int VantleAppHost::runScript(const AppScript& script, const std::filesystem::path& pictureFolder) {
    std::error_code ignored;
    std::filesystem::create_directories(pictureFolder, ignored);
    const auto& lines = script.lines();
    if (!script.launchIndex()) launch();
    for (const AppScriptLine& line : lines) {
        MaybeError error;
        try {
            error = run(line, pictureFolder);
        } catch (const NamedException& e) {
            error = Error{"vantle.app", 4, e.name() + ": " + e.reason(), ""};
        }
        if (error) {
            std::cerr << script.fileName() << ":" << line.number << ": " << error->description
                      << std::endl;
            return 1;
        }
    }
    quit();
    return 0;
}

int VantleAppHost::runWindow() {
    launch();
    Error error;
    std::unique_ptr<Window> window =
        Window::open({"Vantle", CGSizeMake(kScreenWidth, kScreenHeight)}, &error);
    if (!window) {
        std::cerr << "vantle-app: " << error.description
                  << (error.failureReason.empty() ? "" : " (" + error.failureReason + ")") << std::endl;
        return 1;
    }
    window->showView(appWindow());
    window->run();
    quit();
    return 0;
}

} // namespace vantle
