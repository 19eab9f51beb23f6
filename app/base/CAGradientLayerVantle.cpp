/*
 * Builds or recolours a gradient layer; both ways end in the same update, so a new layer and a
 * refreshed one look alike.
 */
#include "CAGradientLayerVantle.h"

namespace vantle {

std::shared_ptr<CAGradientLayer> CAGradientLayerVantle::verticalGradientLayerWithTop(
    const UIColor& top, const UIColor& bottom) {
    auto layer = CAGradientLayer::layer();
    updateWithTop(*layer, top, bottom);
    return layer;
}

void CAGradientLayerVantle::updateWithTop(CAGradientLayer& layer, const UIColor& top,
                                          const UIColor& bottom) {
    layer.setColors({top, bottom});
    layer.setLocations({0, 1});
}

} // namespace vantle
