#pragma once
// The menu and the screens it leads to (about, privacy policy, feedback,
// cheat sheet, the swipe tutorial, the in-app browser), for the storyboard
// by class name, and what the headless script adds for them:
//
//   tap-link ADDRESS   a finger taps the first link on the front-most web
//                      page whose address holds ADDRESS
//
// and the state line's "pushed" (the scene on top of the navigation stack,
// none on the tab pages) and "tutorial" (its two states while it shows).

namespace vantle {

void registerInformationScreens();

} // namespace vantle
