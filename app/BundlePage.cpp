/*
 * Turns a resource's name and extension into a file URL inside the bundle's resource folder.
 */
#include "BundlePage.h"

#include <HTMLPage.h>
#include <Paths.h>

namespace vantle {

std::string bundlePageURL(const std::string& name, const std::string& extension) {
    return HTMLPageFlattener::fileURLWithPath(paths::bundleResourcesDirectory() / (name + "." + extension));
}

} // namespace vantle
