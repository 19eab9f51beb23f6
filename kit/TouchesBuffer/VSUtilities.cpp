#include "VSUtilities.h"

#include <UIDevice.h>

std::shared_ptr<UILongPressGestureRecognizer2> VSUtilities::configureLongPressGestureRecognizerWithView(
    vantle::UIView* view, const void* target, vantle::UIGestureRecognizer::Action action,
    double minimumPressDuration) {
    auto recognizer = std::make_shared<UILongPressGestureRecognizer2>(target, std::move(action));
    recognizer->setNumberOfTouchesRequired(1);
    recognizer->setMinimumPressDuration(minimumPressDuration);
    if (vantle::deviceIsPad()) recognizer->setAllowableMovement(recognizer->allowableMovement() * 1.8);
    if (view) view->addGestureRecognizer(recognizer);
    recognizer->setDelaysTouchesEnded(false);
    recognizer->setCancelsTouchesInView(false);
    return recognizer;
}
