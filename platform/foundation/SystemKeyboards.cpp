#include "SystemKeyboards.h"

#include "UserDefaults.h"

#include <algorithm>

namespace vantle {

MaybeError addSystemKeyboard(std::string_view identifier) {
    UserDefaults global(UserDefaults::globalDomainFile());
    return global.update([identifier](Dictionary& values) {
        Array keyboards;
        if (auto it = values.find(kSystemKeyboardsKey); it != values.end() && it->second.isArray())
            keyboards = *it->second.array();
        const Value entry{std::string(identifier)};
        if (std::find(keyboards.begin(), keyboards.end(), entry) != keyboards.end()) return false;
        keyboards.push_back(entry);
        values[kSystemKeyboardsKey] = keyboards;
        return true;
    });
}

} // namespace vantle
