#pragma once
// What the control pad asks of the keyboard's main controller: the key
// font, and the actions of its keys. Taps on the control pad carry no
// speed (a velocity of 0).

#include <UIFont.h>
#include <VNGeometry.h>

#include <string>

namespace vantle {

class VantleControlPadVCDelegate {
public:
    virtual ~VantleControlPadVCDelegate() = default;
    // The key font; the control pad's titles are drawn smaller.
    virtual UIFont getKeypadFont() const = 0;

    virtual void controlPadSpaceTapped() {}
    virtual void controlPadBackspaceTapped() {}
    virtual void controlPadReturnTapped() {}
    // A key that types its own text (the number pad's "0" and "."), at a
    // point of the control pad's view.
    virtual void controlPadTextTapped(const std::string& text, CGPoint point) {
        (void)text;
        (void)point;
    }
    virtual void controlPadShiftTapped() {}
    // Two taps of shift in quick succession: caps lock.
    virtual void controlPadShiftDoubleTapped() {}
    // The page key's tap, and the other page's key of the number and
    // symbol pages.
    virtual void controlPadNextPageTapped() {}
    virtual void controlPadPreviousPageTapped() {}
    // The globe, or a hold of the page key: the next keyboard of the system.
    virtual void controlPadNextInputMode() {}
    // A swipe across the space bar: the next (true) or previous language.
    virtual void controlPadLanguageSwipe(bool next) { (void)next; }
    // Any other swipe that starts on the control pad (direction codes of
    // the touch classifier).
    virtual void controlPadSwipe(int direction) { (void)direction; }
};

} // namespace vantle
