// The other deliverable in the services' cross-process tests. It inherits
// VANTLE_HOME from the test.
//   container settings <prefix> <count>   saves com.vantle.test.<prefix>N = N
//   container save <key> <text>           saves one text setting
//   container increment <file> <count>    adds 1 to "count" in a shared plist, N times
//   keyboard <access> status              writes its status key, says "ready", waits for
//                                         stdin to close
//   keyboard <access> events              reports usage events
//   keyboard <access> report <code> <n> [<value>]
//                                         reports n events of a code, each of the value
//                                         (1 when none)
//   keyboard <access> read <key>          prints a setting
// <access> is full, no-shared-container or read-only.

#include <AccessPolicy.h>
#include <Paths.h>
#include <PropertyList.h>
#include <VantleEventManager.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleFileManager.h>
#include <VantleProcess.h>
#include <VantleSettingsManager.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vantle;

namespace {

int container(int argc, char** argv) {
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    std::string command = argv[2];
    if (command == "settings" && argc == 5) {
        VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
        for (int i = 0; i < std::atoi(argv[4]); ++i)
            if (settings.saveSetting("com.vantle.test." + std::string(argv[3]) + std::to_string(i),
                                     Value(i)))
                return 1;
        return 0;
    }
    if (command == "save" && argc == 5) {
        return VantleSettingsManager::sharedSettingsManager().saveSetting(std::string_view(argv[3]),
                                                                          Value(argv[4]))
                   ? 1
                   : 0;
    }
    if (command == "increment" && argc == 5) {
        VantleFileManager& files = VantleFileManager::sharedInstance();
        for (int i = 0; i < std::atoi(argv[4]); ++i) {
            bool written = false;
            MaybeError error = files.readAndModifyFile(argv[3], [&](const VantleFileManager::
                                                                        ReadWritePaths& p) {
                std::optional<Value> stored = plist::readFile(p.readPath);
                std::int64_t n =
                    stored && stored->find("count") ? stored->find("count")->integerValue() : 0;
                written = !plist::writeFile(Value(Dictionary{{"count", n + 1}}), p.writePath, true);
            });
            if (error || !written) return 1;
        }
        return 0;
    }
    return 2;
}

int keyboard(int argc, char** argv) {
    Bundle::setMainIdentifier(VANTLE_EXTENSION_BUNDLE_ID);
    AccessPolicy::setLevel(AccessPolicy::parseLevel(argv[2]));
    VantleExtensionSetupStatus::setKeyboardExecutable(paths::currentExecutable());
    std::string command = argc > 3 ? argv[3] : "";
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    if (command == "status") {
        settings.saveSetting(VantleExtensionSetupStatus::extensionPidAndTimestampKey(),
                             Value(true));
        std::printf("ready %s\n", settings.usesSharedSuite() ? "shared" : "private");
        std::fflush(stdout);
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        return 0;
    }
    if (command == "events") {
        VantleEventManager events;
        for (int i = 0; i < 3; ++i)
            events.handleEvent(VantleEventManager::JSONStringForEvent("SR", "swipe", 1));
        events.generateEmojiTypedEvent(10);
        events.generateEmojiTypedEvent(30);
        return 0;
    }
    if (command == "report" && (argc == 6 || argc == 7)) {
        VantleEventManager events;
        const long n = std::atol(argv[5]);
        const std::uint64_t value = argc == 7 ? std::strtoull(argv[6], nullptr, 10) : 1;
        for (long i = 0; i < n; ++i)
            events.handleEvent(VantleEventManager::JSONStringForEvent(argv[4], "report", value));
        return 0;
    }
    if (command == "read" && argc == 5) {
        std::optional<Value> value = settings.getSetting(argv[4]);
        std::printf("%s\n", value ? describe(*value).c_str() : "absent");
        return 0;
    }
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    std::string role = argv[1];
    if (role == "container") return container(argc, argv);
    if (role == "keyboard") return keyboard(argc, argv);
    return 2;
}
