/*
 * Styles the bar of the navigation controller that holds the screen, so the colours apply to the
 * whole stack. A screen outside one is left alone, so call this once it has been pushed.
 */
#include "PushedScreenTheme.h"

#include <UIColorVantle.h>
#include <UINavigationController.h>

namespace vantle {

void setupViewControllerForCurrentTheme(UIViewController& screen) {
    UINavigationController* navigation = screen.navigationController();
    if (!navigation) return;
    UINavigationBar& bar = navigation->navigationBar();
    bar.setTranslucent(false);
    bar.setBarTintColor(UIColorVantle::navigationBarColor());
    bar.setTintColor(UIColorVantle::tintColor());
    bar.setTitleTextColor(UIColorVantle::tintColor());
}

} // namespace vantle
