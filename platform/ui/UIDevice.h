#pragma once
// The device the program runs as. There is no hardware to ask: the device is
// a phone unless the program (or a test) says it is a pad.

#include <atomic>

namespace vantle {

enum class UIUserInterfaceIdiom : int {
    Unspecified = -1,
    Phone = 0,
    Pad = 1,
};

class UIDevice {
public:
    static UIDevice& currentDevice();

    UIUserInterfaceIdiom userInterfaceIdiom() const { return idiom_.load(); }
    void setUserInterfaceIdiom(UIUserInterfaceIdiom idiom) { idiom_.store(idiom); }

private:
    UIDevice() = default;
    std::atomic<UIUserInterfaceIdiom> idiom_{UIUserInterfaceIdiom::Phone};
};

// True on a pad-sized device.
bool deviceIsPad();

} // namespace vantle
