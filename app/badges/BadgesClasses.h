#pragma once
// The badges page's classes by the names the storyboard gives them.

namespace vantle {

void registerBadgesClasses();

} // namespace vantle
