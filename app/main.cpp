// vantle-app: the containing app, in a window of a phone's size or, with
// --headless, playing a script on a virtual clock (AppScript.h), or on the
// system's clock with --real-clock when another process answers it or work
// runs on threads of its own (downloads). Its text fields are offered to the
// keyboard serving text input, if any.

#include "AppClasses.h"
#include "AppFieldHost.h"
#include "VantleAppHost.h"

#include <Clock.h>
#include <Error.h>
#include <Paths.h>
#include <PersonalizationManager.h>
#include <UIApplication.h>
#include <UIScreen.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleProcess.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {

int usage(std::ostream& out, int status) {
    out << "usage: vantle-app                                    the app in a window\n"
           "       vantle-app --headless --script FILE --png DIR [--real-clock]\n"
           "                                                     the app driven by a script, on a\n"
           "                                                     virtual clock or the system's\n"
           "       --bundle DIR                                  the app's bundle from DIR (its own\n"
           "                                                     settings files, for a deployment or a test)\n";
    return status;
}

} // namespace

int main(int argc, char** argv) {
    using namespace vantle;
    bool headless = false;
    bool realClock = false;
    std::optional<std::string> scriptFile, pictureFolder, bundleFolder;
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
        } else if (arg == "--bundle") {
            bundleFolder = value();
            if (!bundleFolder) return usage(std::cerr, 2);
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
    if (bundleFolder && !std::filesystem::is_directory(*bundleFolder)) {
        std::cerr << "vantle-app: no bundle folder \"" << *bundleFolder << "\"" << std::endl;
        return 2;
    }
    paths::setBundleResourcesDirectory(bundleFolder ? std::filesystem::path(*bundleFolder)
                                                    : std::filesystem::path(VANTLE_APP_BUNDLE));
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
        // Time passes only as the script says, unless another process takes
        // part and time must pass for it too.
        if (!realClock) Clock::setCurrent(std::make_shared<VirtualClock>(Clock::system()->wallNow()));
    }
    // Links leave the app through the configured command; a run without a
    // desktop only logs them unless one was configured.
    UIApplication::sharedApplication().setURLOpener(makeDefaultURLOpener(headless));
    // What the system does as the app's classes load.
    VantleExtensionSetupStatus::load();
    AppFieldHost::shared().start();
    VantleAppHost host;
    int status = 1;
    try {
        status = headless ? host.runScript(*script, *pictureFolder) : host.runWindow();
    } catch (const NamedException& e) {
        std::cerr << "vantle-app: " << e.name() << ": " << e.reason() << std::endl;
    }
    AppFieldHost::shared().stop();
    // The mail session's thread ends before the program does: left to the
    // shared manager's destruction, it would outlive the TLS library's own
    // clean-up at exit.
    PersonalizationManager::sharedManager().gmailDataSource()->endSession();
    return status;
}
