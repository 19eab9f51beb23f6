#pragma once
// The personalization screen's part of the headless scripts (AppScript.h):
//
//   personalization                      the menu's row: the screen opens
//   personalization-wait ROW STATE [S]   waits (S seconds at most, 60 unless
//                                        given) until the row (facebook,
//                                        google, twitter) is running,
//                                        updated, failed or idle
//   personalization-wait alert [S]       waits until an alert is on screen
//
// A wait lets the app's own work (sign-ins, fetches) go on: the run loop
// runs, its clock moving on as the wait goes, until the state is reached;
// not reaching it stops the script. The state line gains "personalization"
// (each row's button, status text and colour, spinner, the alert on screen;
// null while the screen is not open) and "backgroundTasks" (how many are open).

namespace vantle {

void registerPersonalizationScript();

} // namespace vantle
