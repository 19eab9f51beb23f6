#pragma once
// What the key pad asks of the keyboard's main controller, and the key map
// it draws: key centres (in the key pad's points, in the engine's point
// order) with the characters of each key, the first being its label.

#include <UIFont.h>
#include <VNGeometry.h>

#include <map>
#include <string>
#include <vector>

namespace vantle {

using VantleKeyMap = std::map<CGPoint, std::vector<std::string>, VNPointComp>;

class VantleKeyPadViewDelegate {
public:
    virtual ~VantleKeyPadViewDelegate() = default;

    virtual VantleKeyMap getKeyMapForSize(CGSize size) = 0;
    // A character chosen on the accent pop-up, where the finger lifted
    // (key pad points).
    virtual void sendAccentedKeyPress(const std::string& accent, CGPoint point) = 0;
    // 0 large, 1 original, 2 small.
    virtual int getVantleKeyboardSize() const = 0;
    virtual UIFont getKeypadFont() const = 0;
    virtual bool isInLandscape() const = 0;
};

} // namespace vantle
