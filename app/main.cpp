// vantle-app: the containing app, in a window of a phone's size or, with
// --headless, playing a script on a virtual clock (AppScript.h); with
// --real-clock the script's waits take real time, for work that runs on
// threads of its own (downloads).

#include "AppClasses.h"
#include "VantleAppHost.h"

#include <Clock.h>
#include <Error.h>
#include <Paths.h>
#include <UIApplication.h>
#include <UIScreen.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleProcess.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

int usage(std::ostream& out, int status) {
    out << "usage: vantle-app                                    the app in a window\n"
           "       vantle-app --headless --script FILE --png DIR  the app driven by a script\n"
           "                  [--real-clock]                     its waits in real time\n";
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vantle;
    bool headless = false;
    bool realClock = false;
    std::optional<std::string> scriptFile, pictureFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--real-clock") {
            realClock = true;
        } else if (arg == "--script") {
            scriptFile = value();
            if (!scriptFile) return usage(std::cerr, 2);
        } else if (arg == "--png") {
            pictureFolder = value();
            if (!pictureFolder) return usage(std::cerr, 2);
        } else if (arg == "-h" || arg == "--help") {
            return usage(std::cout, 0);
        } else {
            std::cerr << "vantle-app: unknown option \"" << arg << "\"\n";
            return usage(std::cerr, 2);
        }
    }
    if (headless != (scriptFile.has_value() && pictureFolder.has_value()) ||
        (!headless && (scriptFile || pictureFolder || realClock)))
        return usage(std::cerr, 2);

    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    paths::setBundleResourcesDirectory(VANTLE_APP_BUNDLE);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    paths::provisionProcessFolders();
    UIScreen::mainScreen().setBounds(
        CGRectMake(0, 0, VantleAppHost::kScreenWidth, VantleAppHost::kScreenHeight));

    // The screens, views and delegate by name; the script's check knows
    // the screens' own commands from here on.
    registerAppClasses();
    std::optional<AppScript> script;
    if (headless) {
        Error error;
        script = AppScript::load(*scriptFile, &error);
        if (!script) {
            std::cerr << error.description << std::endl;
            return 1;
        }
        // Time passes only as the script says, unless it is to be real.
        if (!realClock) Clock::setCurrent(std::make_shared<VirtualClock>(Clock::system()->wallNow()));
    }
    // Links leave the app through the configured command; a run without a
    // desktop only logs them unless one was configured.
    UIApplication::sharedApplication().setURLOpener(makeDefaultURLOpener(headless));
    // What the system does as the app's classes load.
    VantleExtensionSetupStatus::load();
    VantleAppHost host;
    try {
        return headless ? host.runScript(*script, *pictureFolder) : host.runWindow();
    } catch (const NamedException& e) {
        std::cerr << "vantle-app: " << e.name() << ": " << e.reason() << std::endl;
        return 1;
    }
}
