/*
 * Stores a gradient's colours, locations and end points, passing changes through changeProperty
 * under their key paths, and pairs colours with locations when drawing asks for stops.
 */
#include "CAGradientLayer.h"

namespace vantle {

std::shared_ptr<CAGradientLayer> CAGradientLayer::layer() {
    return std::make_shared<CAGradientLayer>();
}

void CAGradientLayer::setColors(std::vector<UIColor> colors) {
    changeProperty(colors_, std::move(colors), "colors");
}

void CAGradientLayer::setLocations(std::vector<double> locations) {
    changeProperty(locations_, std::move(locations), "locations");
}

void CAGradientLayer::setStartPoint(CGPoint point) {
    changeProperty(startPoint_, point, "startPoint");
}

void CAGradientLayer::setEndPoint(CGPoint point) {
    changeProperty(endPoint_, point, "endPoint");
}

std::vector<std::pair<double, UIColor>> CAGradientLayer::stops() const {
    std::vector<std::pair<double, UIColor>> stops;
    const std::size_t n = colors_.size();
    const bool located = locations_.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
        // Without matching locations, three colours land at 0, 0.5 and 1; a lone colour goes to 0,
        // since n - 1 would divide by zero.
        double at = located ? locations_[i] : (n == 1 ? 0.0 : static_cast<double>(i) / (n - 1));
        stops.emplace_back(at, colors_[i]);
    }
    return stops;
}

} // namespace vantle
