/*
 * Holds the process's one device, created on first use; any idiom but Pad counts as not a pad.
 */
#include "UIDevice.h"

namespace vantle {

UIDevice& UIDevice::currentDevice() {
    static UIDevice device;
    return device;
}

bool deviceIsPad() {
    return UIDevice::currentDevice().userInterfaceIdiom() == UIUserInterfaceIdiom::Pad;
}

} // namespace vantle
