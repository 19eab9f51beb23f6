#pragma once
// The app's keychain store as launch makes it: a service name, an optional
// access group and the accessibility of its items. Nothing is kept in it
// yet; it is the object through which the app's secrets will be stored
// (the secret storage itself lives with the network layer).

#include <optional>
#include <string>

namespace vantle {

enum class KeychainAccessibility {
    WhenUnlocked,
    AfterFirstUnlock,
    Always,
    WhenUnlockedThisDeviceOnly,
    AfterFirstUnlockThisDeviceOnly,
    AlwaysThisDeviceOnly,
};

class KeychainStore {
public:
    KeychainStore(std::string service, std::optional<std::string> accessGroup,
                  KeychainAccessibility accessibility)
        : service_(std::move(service)), accessGroup_(std::move(accessGroup)),
          accessibility_(accessibility) {}

    const std::string& service() const { return service_; }
    const std::optional<std::string>& accessGroup() const { return accessGroup_; }
    KeychainAccessibility accessibility() const { return accessibility_; }

private:
    std::string service_;
    std::optional<std::string> accessGroup_;
    KeychainAccessibility accessibility_;
};

} // namespace vantle
