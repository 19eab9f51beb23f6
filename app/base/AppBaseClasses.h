#pragma once
// Registers the base screens and views with the storyboard by class name,
// so that scenes of later screens can stand on them.

namespace vantle {

void registerAppBaseClasses();

} // namespace vantle
