/*
 * Looks links up in the bundle's information by key at call time.
 */
#include "InformationLinks.h"

#include <BundleInfo.h>

namespace vantle {

std::string informationLink(const char* infoKey) {
    return bundle::infoString(infoKey);
}

} // namespace vantle
