#pragma once
// The language and user-dictionary screens in the app: their storyboard
// classes (the dictionary screen working through the app delegate's
// word-list manager), the script lines that reach and wait for them, and
// the state fields of the settings they write:
//
//   show SCENE         the storyboard scene pushed onto the app's navigation
//                      stack, as a "show" segue does (ShowLanguages and
//                      ShowDictionary lead to LanguageViewController and
//                      DictionaryViewController)
//   wait-downloads S   waits, at most S seconds of real time, until the
//                      language screen on top has no download running
//
// and "languagePack" and "languageInstalledOrder" in the state line.

namespace vantle {

void registerLanguageScreens();

} // namespace vantle
