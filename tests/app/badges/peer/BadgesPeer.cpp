// Another process of the containing app over the test's home folder.
//   seed <bundle folder>   says "ready", waits for stdin to close, then seeds the
//                          badge store from the folder's badge table and exits

#include <EventManager.h>
#include <Paths.h>
#include <VantleProcess.h>

#include <unistd.h>

#include <cstdio>
#include <string>

using namespace vantle;

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "seed") return 2;
    Bundle::setMainIdentifier(VANTLE_CONTAINER_BUNDLE_ID);
    paths::setBundleResourcesDirectory(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    // Making the shared instance seeds the store, as at the app's start;
    // seeding once more reports whether the store took it.
    return EventManager::sharedManager().setupBadgesWithContentsOfPlist() ? 1 : 0;
}
