#include "BundleInfo.h"

#include "Paths.h"
#include "PropertyList.h"

namespace vantle::bundle {

Dictionary infoDictionary() {
    // Read each time: the file is small, and tests point the bundle elsewhere.
    std::optional<Value> info = plist::readFile(paths::bundleResourcesDirectory() / "Info.plist");
    if (!info || !info->isDictionary()) return {};
    return *info->dictionary();
}

std::optional<Value> objectForInfoDictionaryKey(std::string_view key) {
    Dictionary info = infoDictionary();
    auto it = info.find(key);
    if (it == info.end()) return std::nullopt;
    return it->second;
}

std::string infoString(std::string_view key) {
    std::optional<Value> value = objectForInfoDictionaryKey(key);
    return value ? value->stringValue() : std::string();
}

} // namespace vantle::bundle
