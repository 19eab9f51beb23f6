#pragma once
// What the control pad asks of the keyboard's main controller.

#include <UIFont.h>

namespace vantle {

class VantleControlPadVCDelegate {
public:
    virtual ~VantleControlPadVCDelegate() = default;
    // The key font; the control pad's titles are drawn smaller.
    virtual UIFont getKeypadFont() const = 0;
};

} // namespace vantle
