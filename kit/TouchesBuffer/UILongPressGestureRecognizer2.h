#pragma once
// The keyboard's long press: the platform's, with a tag of its own for the
// code that tells several of them apart.

#include <UILongPressGestureRecognizer.h>

class UILongPressGestureRecognizer2 : public vantle::UILongPressGestureRecognizer {
public:
    UILongPressGestureRecognizer2(const void* target, Action action);

    int myTag() const { return myTag_; }
    void setMyTag(int tag) { myTag_ = tag; }

private:
    int myTag_ = -1;
};
