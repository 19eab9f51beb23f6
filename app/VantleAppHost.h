#pragma once
// What runs the app: in a window of a phone's size, the mouse acting as the
// finger, or headless on a virtual clock, playing a script (AppScript.h)
// and writing pictures. Both launch through UIApplication with the
// "AppDelegate" class.

#include "AppScript.h"

#include <Error.h>
#include <UITouchFeed.h>
#include <UIView.h>
#include <UIWindow.h>
#include <Value.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantle {

class VNTabBarViewController;

class VantleAppHost {
public:
    static constexpr double kTapSeconds = 0.05;
    static constexpr double kDragStep = 1.0 / 60.0;
    static constexpr double kScreenWidth = 375;
    static constexpr double kScreenHeight = 667;

    // A command of a later screen: its arguments as written; an error stops
    // the script. It is checked for its argument count before anything runs.
    using Command = std::function<MaybeError(VantleAppHost& host, const std::vector<std::string>& arguments)>;
    static void registerCommand(std::string name, std::size_t minimumArguments,
                                std::size_t maximumArguments, bool needsApp, Command command);
    struct CommandInfo {
        std::size_t minimumArguments = 0;
        std::size_t maximumArguments = 0;
        bool needsApp = true;
    };
    static std::optional<CommandInfo> commandInfo(std::string_view name);
    // A field of the state line, added by a later screen.
    static void addStateField(std::string name, std::function<Value()> field);

    VantleAppHost() = default;

    // Headless: runs the script, pictures into the folder; the exit status.
    int runScript(const AppScript& script, const std::filesystem::path& pictureFolder);
    // A window until it is closed; the exit status.
    int runWindow();

    void launch();
    bool isLaunched() const { return launched_; }
    // The app quits: it hears it will terminate, then the background tasks
    // still open get up to BackgroundTasks::kMaximumWait to end (those
    // that can be told their time is up are told first). False when some
    // were still open at the end of the wait.
    bool quit();
    std::shared_ptr<UIWindow> appWindow() const;
    VNTabBarViewController* tabBarController() const;

    // The front-most view on screen with that accessibility label.
    UIView* viewLabelled(std::string_view label, Error* error) const;
    void tap(UIView& view);
    void drag(UIView& view, double dx, double dy, double seconds);
    MaybeError writePicture(const std::filesystem::path& file) const;
    Value state() const;

    // The system's side of the script.
    static MaybeError addKeyboardToSettings();
    static void setInputMode(const std::string& identifier);

private:
    MaybeError run(const AppScriptLine& line, const std::filesystem::path& pictureFolder);
    UITouchFeed& feed();

    bool launched_ = false;
    std::unique_ptr<UITouchFeed> feed_;
};

} // namespace vantle
