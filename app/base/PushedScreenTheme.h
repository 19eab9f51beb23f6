#pragma once
// The look of the screens pushed over the tab container (about, privacy
// policy, feedback, cheat sheet, languages, dictionary, personalization): an
// opaque navigation bar in the theme's colour, its buttons and title in the
// theme's tint.

#include <UIViewController.h>

namespace vantle {

void setupViewControllerForCurrentTheme(UIViewController& screen);

} // namespace vantle
