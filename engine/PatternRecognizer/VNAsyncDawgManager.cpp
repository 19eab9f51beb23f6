#include "VNAsyncDawgManager.h"

VNAsyncDawgManager& VNAsyncDawgManager::shared() {
    static VNAsyncDawgManager manager;
    return manager;
}

VNAsyncDawgManager::VNAsyncDawgManager() : current_(std::make_shared<const VNDawg>()) {}

std::vector<std::string> VNAsyncDawgManager::toUTF8(const std::vector<VNUnicodeString>& words) {
    std::vector<std::string> out;
    out.reserve(words.size());
    for (const auto& word : words)
        if (!word.empty()) out.push_back(word.utf8String());
    return out;
}

bool VNAsyncDawgManager::addWord(const VNUnicodeString& word) {
    return addWords({word});
}

bool VNAsyncDawgManager::addWords(const std::vector<VNUnicodeString>& words) {
    bool changed = builder_.addWordsFromVector(toUTF8(words));
    if (changed) rebuildPending_ = true;
    return changed;
}

bool VNAsyncDawgManager::removeWord(const VNUnicodeString& word) {
    return removeWords({word});
}

bool VNAsyncDawgManager::removeWords(const std::vector<VNUnicodeString>& words) {
    bool changed = builder_.removeWordsFromVector(toUTF8(words));
    if (changed) rebuildPending_ = true;
    return changed;
}

std::shared_ptr<const VNDawg> VNAsyncDawgManager::getDawg() {
    if (rebuildPending_.exchange(false)) build();
    return current_;
}

void VNAsyncDawgManager::build() {
    auto bytes = builder_.tryBuild();
    if (!bytes) return; // too large to encode: the previous graph stays
    auto graph = std::make_shared<const VNDawg>(*bytes);
    int code = graph->validate();
    if (code == 0 || code == 1) current_ = std::move(graph);
}
