#include "InputModes.h"

#include "NotificationCenter.h"
#include "Runtime.h"

#include <mutex>

namespace vantle {

namespace {

constexpr const char* kInputModeRecordClass = "VantleTextInputModeRecord";

std::mutex& modeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& modeStorage() {
    static std::optional<std::string> mode;
    return mode;
}

void registerClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        Runtime::registerOperation(
            kInputModeClass, kCurrentInputModeOperation, [](const RuntimeObject&) {
                // With no keyboard current the record's identifier is empty.
                return RuntimeObject{kInputModeRecordClass,
                                     currentInputMode().value_or(std::string())};
            });
        Runtime::registerOperation(kInputModeRecordClass, kInputModeIdentifierOperation,
                                   [](const RuntimeObject& record) {
                                       return RuntimeObject{"std::string", record.payload};
                                   });
    });
}

} // namespace

void setCurrentInputMode(std::optional<std::string> keyboardIdentifier) {
    registerClasses();
    {
        std::lock_guard lock(modeMutex());
        modeStorage() = std::move(keyboardIdentifier);
    }
    NotificationCenter::defaultCenter().post(kCurrentInputModeDidChangeNotification);
}

std::optional<std::string> currentInputMode() {
    std::lock_guard lock(modeMutex());
    return modeStorage();
}

} // namespace vantle
