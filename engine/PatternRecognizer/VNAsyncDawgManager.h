#pragma once
// The process-wide owner of the user's word set (VNDAWGBuilder) and of the
// current user word graph. Changes mark the graph stale; the next getDawg
// rebuilds it on the calling thread. A rebuilt graph becomes current only
// when it validates as 0 or 1 (and only when it could be encoded at all).

#include <atomic>
#include <memory>
#include <vector>

#include "VNDAWGBuilder.h"
#include "VNDawg.h"
#include "VNUnicodeString.h"

class VNAsyncDawgManager {
public:
    // The one instance of the process, made at first use.
    static VNAsyncDawgManager& shared();

    // A manager of its own (tests, tools); the engine uses shared().
    VNAsyncDawgManager();
    VNAsyncDawgManager(const VNAsyncDawgManager&) = delete;
    VNAsyncDawgManager& operator=(const VNAsyncDawgManager&) = delete;

    // Each converts the non-empty words to UTF-8 and hands them to the
    // builder; a change marks the graph for rebuilding. True on a change.
    bool addWord(const VNUnicodeString& word);
    bool addWords(const std::vector<VNUnicodeString>& words);
    bool removeWord(const VNUnicodeString& word);
    bool removeWords(const std::vector<VNUnicodeString>& words);

    // The current graph, rebuilt first when a change is pending.
    std::shared_ptr<const VNDawg> getDawg();
    // Rebuilds now.
    void build();

    // The user graph lives in memory only; kept for the callers that ask.
    void dontWriteToDisk() { writeToDisk_ = false; }
    bool writesToDisk() const { return writeToDisk_; }
    bool isRebuildPending() const { return rebuildPending_; }

    VNDAWGBuilder& builder() { return builder_; }

private:
    static std::vector<std::string> toUTF8(const std::vector<VNUnicodeString>& words);

    bool writeToDisk_ = false;
    std::atomic<bool> rebuildPending_{false};
    VNDAWGBuilder builder_;
    std::shared_ptr<const VNDawg> current_;
};
