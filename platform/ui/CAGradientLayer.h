#pragma once
// A layer filled with a linear gradient from startPoint to endPoint (unit
// coordinates of its bounds; top to bottom by default) through its
// colours, at the given locations (0…1) or, without locations, evenly
// spaced. Drawn over the background colour and within the corner radius.

#include "CALayer.h"

#include <memory>
#include <vector>

namespace vantle {

class CAGradientLayer : public CALayer {
public:
    static std::shared_ptr<CAGradientLayer> layer();

    const std::vector<UIColor>& colors() const { return colors_; }
    void setColors(std::vector<UIColor> colors);
    // Empty: evenly spaced. A list of another length than the colours is
    // ignored, as the platform ignores it.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    CGPoint startPoint() const { return startPoint_; }
    void setStartPoint(CGPoint point);
    CGPoint endPoint() const { return endPoint_; }
    void setEndPoint(CGPoint point);

    // The colour stops to draw: (location, colour) pairs in order.
    std::vector<std::pair<double, UIColor>> stops() const;

private:
    std::vector<UIColor> colors_;
    std::vector<double> locations_;
    CGPoint startPoint_{0.5, 0};
    CGPoint endPoint_{0.5, 1};
};

} // namespace vantle
