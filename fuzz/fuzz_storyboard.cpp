// A storyboard is read whole and refused with a reason, or every scene it
// holds can be made: whatever the file holds, neither may crash, and a
// missing class or scene raises rather than failing otherwise.

#include <Clock.h>
#include <Error.h>
#include <UIStoryboard.h>
#include <UIViewController.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        vantle::Clock::setCurrent(std::make_shared<vantle::VirtualClock>());
        return true;
    }();
    (void)installed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    vantle::Error error;
    auto storyboard = vantle::UIStoryboard::storyboardWithJSON("Fuzz", text, &error);
    if (!storyboard) {
        if (error.description.rfind("Fuzz.storyboard.json", 0) != 0) std::abort();
        return 0;
    }
    for (const std::string& identifier : storyboard->sceneIdentifiers()) {
        try {
            auto controller = storyboard->instantiateViewControllerWithIdentifier(identifier);
            if (!controller) std::abort();
            controller->view()->layoutIfNeeded();
        } catch (const vantle::NamedException&) {
            // An unknown class, or a navigation controller's root that is.
        }
    }
    return 0;
}
