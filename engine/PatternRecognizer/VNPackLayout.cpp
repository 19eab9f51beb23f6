/*
 * Builds the member name of a keyboard's layout, after putting the keyboard name into the form
 * that member names use.
 */
#include "VNPackLayout.h"

#include <utility>

namespace VNPackLayout {

VNUnicodeString keyboardNameInMembers(const VNUnicodeString& keyboardName) {
    std::u16string units = keyboardName.units();
    // One unit replaces one unit, so i means the same place in units and in keyboardName.
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i] == u' ' && keyboardName.lengthOfNextGraphemeAt(static_cast<int>(i)) == 1)
            units[i] = u'_';
    return VNUnicodeString(std::move(units));
}

std::string layoutMemberName(const VNUnicodeString& keyboardName) {
    return "keyboards/keyboard-Android-" + keyboardNameInMembers(keyboardName).utf8String() +
           ".txt.xxx";
}

} // namespace VNPackLayout
