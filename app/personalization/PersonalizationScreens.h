#pragma once
// Registers the personalization screen and its views by class name, as the
// storyboard looks them up.

namespace vantle {

void registerPersonalizationClasses();

} // namespace vantle
