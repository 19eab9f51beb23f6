#pragma once
// What the suggestion strip asks of the keyboard's main controller.

#include <UIFont.h>

namespace vantle {

class VNSuggestionViewDelegate {
public:
    virtual ~VNSuggestionViewDelegate() = default;
    virtual UIFont getKeypadFont() const = 0;
    virtual bool isInLandscape() const = 0;
};

} // namespace vantle
