/*
 * Passes touches nobody handled along the nextResponder() chain until an override takes them or
 * the chain ends, and keeps the one first responder in a file-wide pointer that becoming,
 * resigning and destruction keep up to date.
 */
#include "UIResponder.h"

namespace vantle {

namespace {
UIResponder* firstResponder = nullptr;
} // namespace

UIResponder::~UIResponder() {
    // Without this the pointer would outlive the object. The responder is not asked to resign
    // here.
    if (firstResponder == this) firstResponder = nullptr;
}

UIResponder* UIResponder::currentFirstResponder() {
    return firstResponder;
}

void UIResponder::setCurrentFirstResponder(UIResponder* responder) {
    firstResponder = responder;
}

bool UIResponder::isFirstResponder() const {
    return firstResponder == this;
}

bool UIResponder::becomeFirstResponder() {
    if (firstResponder == this) return true;
    if (!canBecomeFirstResponder()) return false;
    // Asked last, so a responder that cannot take over never costs the current one its place. A
    // refusal leaves the current one set.
    if (firstResponder && !firstResponder->resignFirstResponder()) return false;
    firstResponder = this;
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (firstResponder != this) return true;
    if (!canResignFirstResponder()) return false;
    firstResponder = nullptr;
    return true;
}

void UIResponder::touchesBegan(const UITouchSet& touches, const UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, const UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, const UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, const UIEvent* event) {
    if (UIResponder* next = nextResponder()) next->touchesCancelled(touches, event);
}

} // namespace vantle
