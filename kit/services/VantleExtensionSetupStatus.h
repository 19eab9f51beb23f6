#pragma once
// The keyboard's setup, as either deliverable can tell it: added in the
// system settings, the current input mode, and granted full access.
//
// Full access is proven across processes: a keyboard with full access can
// reach the shared suite, where it writes its extension-status key (its
// process id and start time) when it starts; the containing app looks for
// the key of the keyboard process that is running now.

#include <Error.h>
#include <NotificationCenter.h>
#include <ProcessList.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantle {

inline constexpr const char* VantleFileManagerRestart = "VantleFileManagerRestart";
inline constexpr const char* VantleFileManagerReset = "VantleFileManagerReset";
inline constexpr const char* VANTLE_EXTENSION_STATUS_KEY_PREFIX = "com.vantle.extensionStatus.";
inline constexpr const char* VANTLE_SYSTEM_KEYBOARDS_KEY = "AppleKeyboards";

class VantleExtensionSetupStatus {
public:
    VantleExtensionSetupStatus() = delete;

    // The sender of the status notifications.
    static const void* statusClass();

    // Call once at start-up. In the containing app it follows the current
    // input mode and takes a first look at once; elsewhere it does nothing.
    static void load();
    static void somethingChanged(const Notification& notification);

    static bool isExtensionActive();
    static bool hasExtensionBeenActive();
    static bool isAddedToSettings();

    // Containing app only (raises NamedException "hasFullAccessLogicError"
    // elsewhere). A decided answer is kept for the rest of the process.
    static bool extensionHasFullAccessFromContainer();
    static bool _extensionHasFullAccessFromContainer(bool& decided);

    // Keyboard only (raises "hasFullAccessLogicError" elsewhere); probed
    // once per process. A probe that cannot be written for want of space
    // (ENOSPC, EDQUOT) proves nothing about access: full access is then
    // whether the container can be read.
    static bool extensionHasFullAccessFromExtension();
    static bool _extensionHasFullAccessFromExtension();

    // What writes the probe file (exclusively, failing when anything is
    // there): the file system unless a test puts a failing writer in its
    // place, as a full disk it cannot fill would fail. Empty: the file system.
    using ProbeWriter =
        std::function<MaybeError(const std::filesystem::path& file, std::string_view text)>;
    static void setProbeWriter(ProbeWriter writer);

    // The status key of the running keyboard process: the first process
    // that runs as this user from the installed keyboard executable.
    static std::optional<std::string> extensionPidAndTimestampKey();
    static std::optional<ProcessRecord> runningKeyboard();
    static std::string statusKeyFor(const ProcessRecord& record);

    // The installed keyboard executable: "vantle-keyboard" next to the
    // running program unless configured otherwise.
    static std::filesystem::path keyboardExecutable();
    static void setKeyboardExecutable(std::filesystem::path executable);
};

} // namespace vantle
