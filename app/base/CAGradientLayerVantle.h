/*
 * Making a layer and recolouring an existing one are separate entry points, so a screen can keep
 * its layer when its colours change.
 */
#pragma once
// Two-colour vertical gradients, top to bottom.

#include <CAGradientLayer.h>

#include <memory>

namespace vantle {

class CAGradientLayerVantle {
public:
    CAGradientLayerVantle() = delete;
    static std::shared_ptr<CAGradientLayer> verticalGradientLayerWithTop(const UIColor& top,
                                                                         const UIColor& bottom);
    static void updateWithTop(CAGradientLayer& layer, const UIColor& top, const UIColor& bottom);
};

} // namespace vantle
