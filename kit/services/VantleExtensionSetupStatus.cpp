#include "VantleExtensionSetupStatus.h"

#include "VNAnalyticsManager.h"
#include "VantleProcess.h"

#include <AccessPolicy.h>
#include <Clock.h>
#include <Error.h>
#include <FileSystem.h>
#include <InputModes.h>
#include <Log.h>
#include <Paths.h>
#include <Runtime.h>
#include <UserDefaults.h>

#include <unistd.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace vantle {

namespace {

constexpr const char* kClassName = "VantleExtensionSetupStatus";
constexpr const char* kLogicError = "hasFullAccessLogicError";

// The input-mode class and its two operations, stored scrambled.
constexpr const char* kScrambledModeClass = "0d091bf6e3f9fdd3bba4948487716553445c20";
constexpr const char* kScrambledCurrentOperation = "381d07f0eaf2ddffada0a89eba6b757b";
constexpr const char* kScrambledIdentifierOperation = "320c10ecfbf5cfdfa6a2";

struct State {
    std::mutex mutex;
    bool active = false;
    bool beenActive = false;
    // Container side.
    bool containerAnswer = false;
    int decidedCount = 0;
    // Keyboard side.
    bool extensionAnswer = false;
    bool extensionComputed = false;
    VantleExtensionSetupStatus::ProbeWriter probeWriter;
    std::filesystem::path keyboardExecutable;
};

State& state() {
    static State s;
    return s;
}

bool isNoSpace(const Error& error) {
    return error.domain == kPosixErrorDomain && (error.code == ENOSPC || error.code == EDQUOT);
}

bool isReadableFolder(const std::filesystem::path& folder) {
    if (!AccessPolicy::mayRead(folder)) return false;
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    return !ec;
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

} // namespace

const void* VantleExtensionSetupStatus::statusClass() {
    static const char tag = 0;
    return &tag;
}

void VantleExtensionSetupStatus::load() {
    if (!isContainer()) return;
    NotificationCenter::defaultCenter().addObserver(
        statusClass(), kCurrentInputModeDidChangeNotification,
        [](const Notification& n) { somethingChanged(n); });
    somethingChanged(Notification{});
}

void VantleExtensionSetupStatus::somethingChanged(const Notification&) {
    std::optional<RuntimeObject> modeClass = Runtime::lookUpClass(decode(kScrambledModeClass));
    if (!modeClass) return;
    std::string currentOperation = decode(kScrambledCurrentOperation);
    if (!Runtime::responds(*modeClass, currentOperation)) return;
    std::optional<RuntimeObject> mode = Runtime::perform(*modeClass, currentOperation);
    std::string identifierOperation = decode(kScrambledIdentifierOperation);
    if (!mode || !Runtime::responds(*mode, identifierOperation)) return;
    std::optional<RuntimeObject> identifier = Runtime::perform(*mode, identifierOperation);
    const std::string* text =
        identifier ? std::any_cast<std::string>(&identifier->payload) : nullptr;
    if (!text) return;

    std::string upper = *text;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    bool active = upper.find("VANTLE") != std::string::npos;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        s.active = active;
        if (active) s.beenActive = true;
    }
    NotificationCenter::defaultCenter().post(active ? VantleFileManagerRestart
                                                    : VantleFileManagerReset,
                                             Value(), Value(), statusClass());
}

bool VantleExtensionSetupStatus::isExtensionActive() {
    std::lock_guard lock(state().mutex);
    return state().active;
}

bool VantleExtensionSetupStatus::hasExtensionBeenActive() {
    std::lock_guard lock(state().mutex);
    return state().beenActive;
}

bool VantleExtensionSetupStatus::isAddedToSettings() {
    std::optional<Value> keyboards =
        UserDefaults::standard().objectForKey(VANTLE_SYSTEM_KEYBOARDS_KEY);
    if (!keyboards || !keyboards->isArray()) return false;
    const Array& list = *keyboards->array();
    return std::find(list.begin(), list.end(), Value(VANTLE_EXTENSION_BUNDLE_ID)) != list.end();
}

bool VantleExtensionSetupStatus::extensionHasFullAccessFromContainer() {
    {
        std::lock_guard lock(state().mutex);
        if (state().decidedCount > 0) return state().containerAnswer;
    }
    bool decided = false;
    bool answer = _extensionHasFullAccessFromContainer(decided);
    std::lock_guard lock(state().mutex);
    state().containerAnswer = answer;
    if (decided) ++state().decidedCount;
    return answer;
}

bool VantleExtensionSetupStatus::_extensionHasFullAccessFromContainer(bool& decided) {
    decided = true;
    if (!isContainer())
        throw NamedException(kLogicError,
                             "_extensionHasFullAccessFromContainer not called from container");
    if (!hasExtensionBeenActive()) {
        VNAnalyticsManager::sendNonFatalError(
            "extension process has not been active, and container app is checking for full access",
            kClassName);
        decided = false;
        return false;
    }
    std::optional<ProcessRecord> keyboard = runningKeyboard();
    if (!keyboard) {
        VNAnalyticsManager::sendNonFatalError(
            "VantleExtension process is not running, while client is checking for full access",
            kClassName);
        decided = false;
        return false;
    }
    std::shared_ptr<UserDefaults> suite = UserDefaults::suite(VANTLE_APP_GROUP);
    suite->synchronize();
    // The kernel derives start times from its boot time, whose reading in
    // whole seconds can move by one while the clock is being adjusted; the
    // keyboard may have computed its key on either side of such a step.
    for (std::int64_t shift : {0, -1, 1}) {
        ProcessRecord candidate = *keyboard;
        candidate.startSeconds += shift;
        if (suite->objectForKey(statusKeyFor(candidate))) return true;
    }
    return false;
}

bool VantleExtensionSetupStatus::extensionHasFullAccessFromExtension() {
    {
        std::lock_guard lock(state().mutex);
        if (state().extensionComputed) return state().extensionAnswer;
    }
    bool answer = _extensionHasFullAccessFromExtension();
    std::lock_guard lock(state().mutex);
    if (!state().extensionComputed) {
        state().extensionAnswer = answer;
        state().extensionComputed = true;
    }
    return state().extensionAnswer;
}

bool VantleExtensionSetupStatus::_extensionHasFullAccessFromExtension() {
    if (!isExtension())
        throw NamedException(kLogicError,
                             "_extensionHasFullAccessFromExtension not called from extension");
    // Seconds of the system's absolute time (from 2001-01-01 UTC).
    double absolute =
        std::chrono::duration<double>(Clock::current()->wallNow().time_since_epoch()).count() -
        978307200.0;
    char text[64];
    std::snprintf(text, sizeof text, "random-%.8f", absolute);
    paths::provisionAppGroupContainer(VANTLE_APP_GROUP);
    const std::filesystem::path container = paths::appGroupContainer(VANTLE_APP_GROUP);
    std::filesystem::path probe = container / text;
    ProbeWriter writer;
    {
        std::lock_guard lock(state().mutex);
        writer = state().probeWriter;
    }
    if (MaybeError error = writer ? writer(probe, text) : fs::createFileExclusively(probe, text)) {
        if (!isNoSpace(*error)) return false;
        // A full disk would otherwise pass for a missing grant and hide the
        // shared settings, which can still be read.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true))
            log(LogLevel::Warning, "setup",
                "cannot write the full-access probe (" + error->description +
                    "); judging full access by whether the shared container can be read");
        return isReadableFolder(container);
    }
    std::optional<std::string> readBack = fs::readFile(probe);
    // The probe has done its work once read back; it must not pile up.
    fs::removeItem(probe);
    return readBack && *readBack == text;
}

std::string VantleExtensionSetupStatus::statusKeyFor(const ProcessRecord& record) {
    return std::string(VANTLE_EXTENSION_STATUS_KEY_PREFIX) + std::to_string(record.pid) + "-" +
           std::to_string(record.startSeconds);
}

std::optional<ProcessRecord> VantleExtensionSetupStatus::runningKeyboard() {
    std::optional<std::vector<ProcessRecord>> records = ProcessList::shared()->processes();
    if (!records) return std::nullopt;
    std::filesystem::path expected = keyboardExecutable();
    const uid_t me = ::geteuid();
    // A short name is anyone's to choose: only a process of this user that
    // runs the installed keyboard executable counts as the keyboard.
    for (const ProcessRecord& record : *records)
        if (record.uid == me && sameFile(record.executable, expected)) return record;
    return std::nullopt;
}

std::optional<std::string> VantleExtensionSetupStatus::extensionPidAndTimestampKey() {
    std::optional<ProcessRecord> keyboard = runningKeyboard();
    if (!keyboard) return std::nullopt;
    return statusKeyFor(*keyboard);
}

std::filesystem::path VantleExtensionSetupStatus::keyboardExecutable() {
    {
        std::lock_guard lock(state().mutex);
        if (!state().keyboardExecutable.empty()) return state().keyboardExecutable;
    }
    return paths::currentExecutable().parent_path() / "vantle-keyboard";
}

void VantleExtensionSetupStatus::setProbeWriter(ProbeWriter writer) {
    std::lock_guard lock(state().mutex);
    state().probeWriter = std::move(writer);
}

void VantleExtensionSetupStatus::setKeyboardExecutable(std::filesystem::path executable) {
    std::lock_guard lock(state().mutex);
    state().keyboardExecutable = std::move(executable);
}

} // namespace vantle
