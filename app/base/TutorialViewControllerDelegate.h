#pragma once
// What the swipe tutorial tells whoever started it.

#include <UIViewController.h>

namespace vantle {

class TutorialViewControllerDelegate {
public:
    virtual ~TutorialViewControllerDelegate() = default;
    virtual void didFinishTutorialViewController(UIViewController& tutorial) { (void)tutorial; }
};

} // namespace vantle
