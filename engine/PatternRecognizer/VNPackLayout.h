#pragma once
// The members of a language pack, by name, as the engine reads them and the
// pack tool writes them. Members ending in ".xxx" are enciphered.

#include <array>
#include <string>

#include "VNUnicodeString.h"

namespace VNPackLayout {

// The engine's settings and the words.
inline constexpr const char* kSettingsMember = "engine/settings.json.xxx";
inline constexpr const char* kMasterWordGraphMember = "wordlists/wordlist-master-ASCII.dawg";
inline constexpr const char* kSecondaryWordsMember = "engine/wordlist-user-secondary.txt.xxx";
// Unigram, bigram and trigram counts, in that order.
inline constexpr std::array<const char*, 3> kContextMembers = {
    "context/file1.idx", "context/file2.idx", "context/file3.idx"};

// The keyboards: their names, the text every named layout shares, and (in
// layoutMemberName's members) each named layout.
inline constexpr const char* kKeyboardListMember = "keyboards/keyboard_list.txt.xxx";
inline constexpr const char* kCommonLayoutMember = "keyboards/keyboard-Android-common.txt.xxx";
// The layout of packs from before named keyboards; it stands alone.
inline constexpr const char* kLegacyLayoutMember = "keyboards/keyboard-ASCII.txt.xxx";

// A keyboard name as it stands in member and file names: a space, which
// cannot stand there, becomes "_" (one that carries a combining mark is part
// of a character and stays).
VNUnicodeString keyboardNameInMembers(const VNUnicodeString& keyboardName);

// "keyboards/keyboard-Android-<name>.txt.xxx", the layout of one keyboard.
std::string layoutMemberName(const VNUnicodeString& keyboardName);

} // namespace VNPackLayout
