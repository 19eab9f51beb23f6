// The other deliverable in the word-list tests; it inherits VANTLE_HOME.
//   <role> add <prefix> <count>   adds <prefix>0 ... to the user list, one edit each
//   <role> learn <word>           the engine reported the word as learned
//   <role> delete <word>          the containing app deletes a word of the engine
//   <role> reset                  the containing app resets personalization
//   <role> load                   a keyboard load: prints "removed: ..." then "added: ..."
// <role> is keyboard or container; both have full access.

#include <AccessPolicy.h>
#include <Paths.h>
#include <VNDictionaryManager.h>
#include <VantleProcess.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vantle;

namespace {

class PrintingEngine : public VNDictionaryEngine {
public:
    void addWordsToDictionary(const Dictionary& words) override { print("added", words); }
    void removeWordsFromDictionary(const Dictionary& words) override { print("removed", words); }

private:
    static void print(const char* what, const Dictionary& words) {
        std::string line = std::string(what) + ":";
        for (const auto& entry : words)
            line += " " + entry.first;
        std::printf("%s\n", line.c_str());
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string role = argv[1];
    const std::string command = argv[2];
    Bundle::setMainIdentifier(role == "keyboard" ? VANTLE_EXTENSION_BUNDLE_ID
                                                 : VANTLE_CONTAINER_BUNDLE_ID);
    AccessPolicy::setLevel(AccessLevel::Full);
    PrintingEngine engine;
    VNDictionaryManager words;
    if (role == "keyboard") words.setApiManager(&engine);

    if (command == "add" && argc == 5) {
        for (int i = 0; i < std::atoi(argv[4]); ++i)
            if (!words.addWordToDisk(argv[3] + std::to_string(i))) return 1;
        return 0;
    }
    if (command == "learn" && argc == 4) {
        words.dictionaryModifiedWithWord(argv[3], true);
        return 0;
    }
    if (command == "delete" && argc == 4)
        return words.removeEngineWordFromContainer(argv[3]) ? 0 : 1;
    if (command == "reset") {
        words.removingWordDictionaryIfLoaded(true);
        return 0;
    }
    if (command == "load") {
        words.loadDictionary();
        return 0;
    }
    return 2;
}
