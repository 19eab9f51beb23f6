#pragma once
// Where each touch of a gesture went down, to tell how far it has moved
// since (in window points).

#include "UITouch.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace vantle {

class GestureStartPoints {
public:
    void record(const UITouchSet& touches) {
        for (const auto& touch : touches) starts_.push_back({touch, touch->locationInView(nullptr)});
    }
    // True when one of the touches is farther than the distance from where it went down.
    bool anyMovedFarther(const UITouchSet& touches, double distance) const {
        for (const auto& touch : touches) {
            for (const auto& [weak, start] : starts_) {
                if (weak.lock() != touch) continue;
                CGPoint now = touch->locationInView(nullptr);
                if (std::hypot(now.x - start.x, now.y - start.y) > distance) return true;
            }
        }
        return false;
    }
    void clear() { starts_.clear(); }

private:
    std::vector<std::pair<std::weak_ptr<UITouch>, CGPoint>> starts_;
};

} // namespace vantle
