#include "VNDawg.h"

#include <string>
#include <vector>

#include "VNException.h"
#include "VNFile.h"

namespace {

uint32_t readWord(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

std::string VNDawg::imageProblem(VNFile& file) {
    const size_t length = file.getLength();
    const std::string size = "its length of " + std::to_string(length) + " bytes";
    if (length % 4 != 0) return size + " is not a multiple of 4";
    if (length < 16) return size + " is below 16";
    const unsigned char* contents = file.getContents(true);
    if (!contents) VN_THROW(PlainException, "_dawgFilePtr->getContents() returned nullptr.");
    const uint32_t n = readWord(contents);
    if (length / 4 != uint64_t(n) + 1)
        return size + " does not hold the " + std::to_string(n) + " nodes its first word counts";
    return {};
}

const char* VNDawg::validationProblem(int code) {
    switch (code) {
    case 0:
        return "valid";
    case 1:
        return "it has no nodes";
    case 2:
        return "a node repeats on one path (a cycle)";
    case 3:
        return "a branch below the top ends without a word";
    case 4:
        return "a child index or a sibling list runs past its last node";
    case 5:
        return "a node cannot be reached from the top";
    default:
        return "unknown structure check code";
    }
}

VNDawg::VNDawg(const std::shared_ptr<VNFile>& file) {
    if (!file) VN_THROW(PlainException, "Empty dawg file pointer.");
    if (!imageProblem(*file).empty()) return;
    const unsigned char* contents = file->getContents(true);
    file_ = file;
    count_ = readWord(contents);
    nodes_ = contents + 4;
}

VNDawg::VNDawg(const std::basic_string<unsigned char>& bytes) {
    if (bytes.size() % 4 != 0)
        VN_THROW(PlainException, "dawg binary data size was not evenly divisible by node length");
    if (bytes.size() <= 12) return;
    uint64_t n = readWord(bytes.data());
    // The same rule as for a file: the image must hold exactly its N nodes.
    if (bytes.size() / 4 != n + 1) return;
    bytes_ = std::make_shared<const std::basic_string<unsigned char>>(bytes);
    count_ = uint32_t(n);
    nodes_ = bytes_->data() + 4;
}

bool VNDawg::containsBytes(const unsigned char* bytes, size_t n) const {
    if (count_ < 3 || n == 0) return false;
    // Lists made by the builder never hold a byte twice, so the first sibling
    // with the byte is the only one; stopping there keeps the search linear in
    // the word's length even over a hostile image.
    uint32_t list = kTopLevelList;
    for (size_t d = 0;; ++d) {
        uint32_t i = findInList(list, bytes[d]);
        if (i == 0) return false;
        if (d + 1 == n) return isEndOfWord(node(i));
        list = childOf(i);
        if (list == 0) return false;
    }
}

bool VNDawg::contains(const VNUnicodeString& word, bool caseInsensitive,
                      VNUnicodeString* found) const {
    if (count_ < 3) return false;
    std::string utf8 = word.utf8String();
    if (containsBytes(utf8)) {
        if (found) *found = word;
        return true;
    }
    if (!caseInsensitive) return false;
    VNUnicodeString lower = word.lowerCaseString();
    if (lower.units() == word.units()) return false;
    return contains(lower, false, found);
}

int VNDawg::validate() const {
    if (count_ == 0) return 1;
    const uint32_t n = count_;
    std::vector<uint8_t> visited(n, 0), onPath(n, 0), listDone(n, 0);
    // An explicit stack (one entry per depth: the node being looked at in its
    // list, and where that list began) keeps deep or hostile graphs off the
    // call stack. A list already walked without fault is not walked again, so
    // shared sub-graphs cost their size once.
    struct Level {
        uint32_t current;
        uint32_t listStart;
    };
    std::vector<Level> stack;
    if (kTopLevelList >= n) return 4;
    stack.push_back({kTopLevelList, kTopLevelList});
    bool entering = true;
    while (!stack.empty()) {
        Level& level = stack.back();
        uint32_t i = level.current;
        if (entering) {
            visited[i] = 1;
            if (onPath[i]) return 2;
            onPath[i] = 1;
            Node word = node(i);
            uint32_t child = firstChild(word);
            if (child == 0 && stack.size() > 1 && !isEndOfWord(word)) return 3;
            if (child >= n) return 4;
            if (child != 0 && !listDone[child]) {
                stack.push_back({child, child});
                continue;
            }
        }
        // Node i is finished: step to its next sibling, or finish the list.
        onPath[i] = 0;
        if (isLastSibling(node(i))) {
            listDone[level.listStart] = 1;
            stack.pop_back();
            entering = false;
            continue;
        }
        if (i + 1 >= n) return 4; // the list runs off the last node
        level.current = i + 1;
        entering = true;
    }
    if (n >= 2) {
        for (uint32_t i = 1; i < n; ++i)
            if (!visited[i]) return 5;
    }
    return 0;
}
