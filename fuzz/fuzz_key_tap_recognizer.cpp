// Arbitrary bytes as the word graph of a language pack: the key-tap
// recognizer must search any image that makes a graph, valid or not, within
// its nodes and in bounded time, for taps of every kind.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VNDawg.h"
#include "VNException.h"
#include "VNKeyTapRecognizer.h"
#include "VNKeyboard.h"

namespace {

std::shared_ptr<VNKeyboard> keyboard() {
    static const std::shared_ptr<VNKeyboard> k = [] {
        auto kb = std::make_shared<VNKeyboard>();
        VNKeyboard::Lines text;
        for (const char* id : {"#id=0", "#id=1", "#id=4"})
            text.insert(text.end(), {id, "qwertyuiop 10 0", "asdfghjkl 9 0", "zxcvbnm 9 1"});
        kb->setData(text);
        kb->setUseAllAccents(true);
        kb->initialize();
        return kb;
    }();
    return k;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first bytes choose the taps; the rest, cut to whole nodes, is the
    // image, with its node count made to fit so the graph is not empty.
    if (size < 2) return 0;
    const size_t tapCount = 1 + data[0] % 12;
    std::basic_string<unsigned char> image(data + 1, size - 1);
    image.resize(image.size() / 4 * 4);
    if (image.size() >= 16) {
        uint32_t n = uint32_t(image.size() / 4 - 1);
        for (int i = 0; i < 4; ++i)
            image[size_t(i)] = static_cast<unsigned char>(n >> (8 * i));
    }
    std::shared_ptr<const VNDawg> graph;
    try {
        graph = std::make_shared<VNDawg>(image);
    } catch (const Vantle::Exception&) {
        return 0;
    }
    VNKeyTapRecognizer recognizer(keyboard());
    recognizer.setDawgFile(graph);
    std::vector<CGPoint> taps;
    for (size_t i = 0; i < tapCount; ++i) {
        uint8_t b = data[(i + 1) % size];
        taps.push_back({double(b % 10) * 32 + 16, double(b / 10 % 3) * 72 + 36});
    }
    std::vector<VNFoundWord> found;
    recognizer.findBestWordForTaps(taps.data(), taps.size(), found, 20, 1000);
    return 0;
}
