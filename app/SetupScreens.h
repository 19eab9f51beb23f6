#pragma once
// The screens that set the keyboard up and shape it: the appearance and
// settings pages, the installation and enable tutorials, the full-access
// overlay, and the views their storyboard scenes and nibs name.

namespace vantle {

void registerSetupScreens();

} // namespace vantle
