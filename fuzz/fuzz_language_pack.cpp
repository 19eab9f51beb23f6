// A language pack whose text members are arbitrary, loaded through the
// engine facade as the keyboard loads one: loading may fail only with an
// engine exception, and a pack that loads must type words into a host field.
//
// The input is cut at each 0xFF byte into, in order: the keyboard list, the
// layout of the keyboard named "QWERTY", the common layout, the legacy
// layout, the settings and the word list (one word a line). A part that is
// not there leaves its member out of the pack.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "PackWriter.h"
#include "Typist.h"
#include "VNException.h"
#include "VantleAPI.h"

namespace {

const char* const kMembers[] = {"keyboards/keyboard_list.txt.xxx",
                                "keyboards/keyboard-Android-QWERTY.txt.xxx",
                                "keyboards/keyboard-Android-common.txt.xxx",
                                "keyboards/keyboard-ASCII.txt.xxx", "engine/settings.json.xxx"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }

    std::string bytes;
    try {
        vantle::pack::PackWriter writer;
        writer.setInfo("fuzz", "en-US");
        for (size_t i = 0; i < std::size(kMembers) && i < parts.size(); ++i)
            writer.addMember(kMembers[i], parts[i]);
        if (parts.size() > std::size(kMembers)) {
            std::vector<std::string> words;
            const std::string& list = parts[std::size(kMembers)];
            for (size_t start = 0; start < list.size();) {
                size_t end = list.find('\n', start);
                if (end == std::string::npos) end = list.size();
                if (end > start) words.push_back(list.substr(start, end - start));
                start = end + 1;
            }
            writer.addWordGraph("wordlists/wordlist-master-ASCII.dawg", words);
        }
        bytes = writer.bytes();
    } catch (const std::exception&) {
        return 0; // not a pack the writer can make
    }

    std::string path = fuzzInputPath(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    vantle::tools::Typist typist;
    try {
        typist.load(path);
    } catch (const Vantle::Exception&) {
        return 0;
    }
    vantle::tools::TapNoise noise(size);
    typist.startText();
    for (const char* word : {"hello", "it's"})
        typist.typeWord(word, 8, noise);
    typist.api().backspace(1.0f);
    typist.api().endTypingSession();
    return 0;
}
