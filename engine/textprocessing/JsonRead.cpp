/*
 * Turns JSON values into text for the settings readers; memberText uses its fallback only for a
 * missing member, so one of the wrong kind still throws.
 */
#include "JsonRead.h"

#include "VNException.h"

namespace TextProc::JsonRead {

std::string text(const Json::Value& v, const char* what) {
    if (!v.isConvertibleTo(Json::stringValue))
        VN_THROW(IOError, "Json error: \"%s\" must be a string", what);
    return v.asString();
}

std::string memberText(const Json::Value& v, const char* key, const std::string& fallback) {
    const Json::Value* m = member(v, key);
    return m ? text(*m, key) : fallback;
}

} // namespace TextProc::JsonRead
