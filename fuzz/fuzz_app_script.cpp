// The app's scripts come from files the user names: whatever they hold,
// checking them must not crash, and a script that checks out names only
// commands the app knows, each with its argument count.

#include <AppScript.h>
#include <VantleAppHost.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vantle::Error error;
    auto script = vantle::AppScript::parse(text, "fuzz", &error);
    if (!script) {
        if (error.description.rfind("fuzz:", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& line : script->lines()) {
        auto info = vantle::VantleAppHost::commandInfo(line.command);
        if (!info || line.arguments.size() < info->minimumArguments ||
            line.arguments.size() > info->maximumArguments)
            std::abort();
    }
    if (script->launchIndex() && *script->launchIndex() >= script->lines().size()) std::abort();
    return 0;
}
