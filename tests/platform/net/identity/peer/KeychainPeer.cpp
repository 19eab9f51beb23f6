// A program that uses the app's keychain as the app would, for the test of
// the Secret Service: it reports the backend the probe chose, stores an
// item, reads it back and removes it. Usage: vantle_keychain_peer SECRET
// (the secret itself is never printed).

#include <Keychain.h>
#include <Paths.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    vantle::Bundle::setMainIdentifier("com.morravine.Vantle");
    vantle::net::Keychain& keychain = vantle::net::Keychain::shared();
    std::printf("backend %s\n", keychain.backend() == vantle::net::Keychain::Backend::SecretService
                                    ? "secret-service"
                                    : "file");
    const std::string item = "com.vantle.test.item";
    if (vantle::MaybeError error = keychain.setItem(item, argv[1])) {
        std::printf("store failed: %s\n", error->description.c_str());
        return 1;
    }
    std::optional<std::string> read = keychain.item(item);
    std::printf("read %s\n", read && *read == argv[1] ? "same" : "different");
    std::printf("folder %s\n", std::filesystem::exists(keychain.folder()) ? "present" : "absent");
    if (keychain.removeItem(item)) return 1;
    std::printf("after removal %s\n", keychain.item(item) ? "present" : "gone");
    return 0;
}
