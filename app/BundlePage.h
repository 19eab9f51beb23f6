#pragma once
// The address of a page among the app's own resources.

#include <string>

namespace vantle {

// "file://…/<name>.<extension>" in the bundle's resource folder.
std::string bundlePageURL(const std::string& name, const std::string& extension);

} // namespace vantle
