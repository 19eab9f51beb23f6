#pragma once
// Registers the app's screens, views and delegate by class name, as the
// storyboard and launch look them up.

namespace vantle {

void registerAppClasses();

} // namespace vantle
