#include "UILongPressGestureRecognizer2.h"

UILongPressGestureRecognizer2::UILongPressGestureRecognizer2(const void* target, Action action)
    : UILongPressGestureRecognizer(target, std::move(action)) {}
