#include "VNDAWGBuilder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "VNDAWGGraphNode.h"
#include "VNUnicodeString.h"

namespace {

using Node = VNDAWGGraphNode;

// One SHA-1 context for the whole build.
class Sha1 {
public:
    Sha1() : md_(EVP_MD_fetch(nullptr, "SHA1", nullptr)), ctx_(EVP_MD_CTX_new()) {
        if (!md_ || !ctx_) throw std::runtime_error("SHA-1 is not available");
    }
    ~Sha1() {
        EVP_MD_CTX_free(ctx_);
        EVP_MD_free(md_);
    }
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;
    void digest(const std::vector<uint8_t>& bytes, std::array<uint8_t, 20>& out) {
        unsigned int length = 0;
        if (EVP_DigestInit_ex(ctx_, md_, nullptr) != 1 ||
            EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()) != 1 ||
            EVP_DigestFinal_ex(ctx_, out.data(), &length) != 1 || length != 20)
            throw std::runtime_error("SHA-1 failed");
    }

private:
    EVP_MD* md_;
    EVP_MD_CTX* ctx_;
};

// The node's digest covers its height, letter and end flag, its sub-graph
// (through its children's digests) and the siblings after it (passed in as
// their digests, from the last one back).
void computeDigest(Node& node, const std::vector<uint8_t>& laterSiblings, Sha1& sha) {
    std::vector<Node*> children;
    for (Node* child = node.firstChild; child; child = child->nextSibling)
        children.push_back(child);
    std::vector<uint8_t> sequence;
    sequence.reserve(children.size() * 20 + 3 + laterSiblings.size());
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        computeDigest(**it, sequence, sha);
        sequence.insert(sequence.end(), (*it)->digest.begin(), (*it)->digest.end());
    }
    sequence.push_back(node.height);
    sequence.push_back(node.letter);
    sequence.push_back(node.hasFlag(Node::kEndOfWord) ? 1 : 0);
    sequence.insert(sequence.end(), laterSiblings.begin(), laterSiblings.end());
    sha.digest(sequence, node.digest);
}

void markFirstAndLast(Node& node) {
    if (!node.firstChild) return;
    node.firstChild->setFlag(Node::kFirstChild);
    Node* child = node.firstChild;
    for (;; child = child->nextSibling) {
        markFirstAndLast(*child);
        if (!child->nextSibling) break;
    }
    child->setFlag(Node::kLastChild);
}

struct ByDigestThenFirstThenIdentity {
    bool operator()(const Node* a, const Node* b) const {
        int c = std::memcmp(a->digest.data(), b->digest.data(), 20);
        if (c != 0) return c < 0;
        bool aFirst = a->hasFlag(Node::kFirstChild), bFirst = b->hasFlag(Node::kFirstChild);
        if (aFirst != bFirst) return !aFirst;
        return a->serial < b->serial;
    }
};
using HeightSet = std::set<Node*, ByDigestThenFirstThenIdentity>;

// Walks every node reachable from the root once, calling f(node); descends
// below a node only when descend(node) says so.
template <typename F, typename D>
void walkReachable(Node& root, uint32_t mark, F&& f, D&& descend) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        for (Node* child = node->firstChild; child; child = child->nextSibling) {
            if (child->visitMark == mark) break; // so is the rest of this tail
            child->visitMark = mark;
            f(child);
            if (child->firstChild && descend(child)) stack.push_back(child);
        }
    }
}

void collectHeight(Node& root, uint8_t height, uint32_t mark, HeightSet& out) {
    walkReachable(
        root, mark,
        [&](Node* node) {
            if (node->height == height) out.insert(node);
        },
        [&](Node* node) { return node->height > height; });
}

// Replaces the list that begins at the first child `replaced` by the tail of
// the kept list that begins at `kept`: every parent whose children list began
// at a node of the replaced list now begins at the corresponding node of the
// kept list. The replaced nodes are unreachable afterwards.
void replaceList(Node* replaced, Node* kept, HeightSet& set) {
    size_t replacedLength = 0, keptLength = 0;
    for (Node* n = replaced; n; n = n->nextSibling)
        ++replacedLength;
    for (Node* n = kept; n; n = n->nextSibling)
        ++keptLength;
    if (replacedLength != keptLength) return; // not equal after all: keep both
    for (Node *x = replaced, *y = kept; x; x = x->nextSibling, y = y->nextSibling) {
        for (Node* parent : x->parents) {
            parent->firstChild = y;
            y->parents.push_back(parent);
        }
        x->parents.clear();
        set.erase(x);
    }
}

void mergeHeight(Node& root, uint8_t height, uint32_t mark) {
    HeightSet set;
    collectHeight(root, height, mark, set);
    auto it = set.begin();
    while (it != set.end()) {
        Node* keptNode = *it;
        std::vector<Node*> group;
        for (auto j = std::next(it); j != set.end() && (*j)->digest == keptNode->digest; ++j)
            group.push_back(*j);
        Node* last = group.empty() ? keptNode : group.back();
        for (Node* node : group) {
            // Lists that begin elsewhere than at a first child are tails
            // already shared with their own list; only whole lists are replaced.
            if (!node->hasFlag(Node::kFirstChild)) continue;
            replaceList(node, keptNode, set);
        }
        it = set.upper_bound(last);
    }
}

// Numbers the children list of node when it begins at a first child not yet
// numbered, then the lists below it, depth first.
bool number(Node& node, int& next, uint32_t limit) {
    Node* head = node.firstChild;
    if (!head || !head->hasFlag(Node::kFirstChild) || head->index != -1) return true;
    for (Node* n = head; n; n = n->nextSibling) {
        if (uint32_t(next) >= limit - 1) return false; // N = next + 1 would reach the limit
        n->index = next++;
    }
    for (Node* n = head; n; n = n->nextSibling)
        if (!number(*n, next, limit)) return false;
    return true;
}

void appendWord(VNDAWGBuilder::Bytes& out, uint32_t word) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(word >> (8 * i)));
}

bool encodeNodes(Node& root, int count, uint32_t mark, VNDAWGBuilder::Bytes& out) {
    std::vector<Node*> byIndex(size_t(count) + 1, nullptr);
    bool numbered = true;
    walkReachable(
        root, mark,
        [&](Node* node) {
            if (node->index <= 0 || node->index > count)
                numbered = false;
            else
                byIndex[size_t(node->index)] = node;
        },
        [](Node*) { return true; });
    if (!numbered) return false;
    out.clear();
    out.reserve((size_t(count) + 2) * 4);
    appendWord(out, uint32_t(count) + 1);
    appendWord(out, 0);
    for (int i = 1; i <= count; ++i) {
        Node* n = byIndex[size_t(i)];
        if (!n) return false;
        uint32_t child = 0;
        if (n->firstChild) {
            if (n->firstChild->index <= 0) return false;
            child = uint32_t(n->firstChild->index);
        }
        // The next node of a list must be the next sibling.
        if (n->nextSibling && n->nextSibling->index != i + 1) return false;
        uint32_t word = uint32_t(n->letter) | child << 8;
        if (n->hasFlag(Node::kLastChild)) word |= 1u << 28;
        if (n->hasFlag(Node::kEndOfWord)) word |= 1u << 29;
        appendWord(out, word);
    }
    return true;
}

} // namespace

bool VNDAWGBuilder::isAcceptableWord(const std::string& word) {
    if (word.empty() || word.size() > kMaxWordBytes) return false;
    if (word.find('\n') != std::string::npos) return false;
    VNUnicodeString decoded(word);
    for (char16_t unit : decoded.units())
        if (unit == 0xFFFD) return false;
    return true;
}

bool VNDAWGBuilder::addWordLocked(const std::string& word) {
    if (!isAcceptableWord(word)) return false;
    return words_.insert(word).second;
}

bool VNDAWGBuilder::removeWordLocked(const std::string& word) {
    return words_.erase(word) > 0;
}

bool VNDAWGBuilder::addWord(const std::string& word) {
    std::lock_guard<std::mutex> lock(mutex_);
    return addWordLocked(word);
}

bool VNDAWGBuilder::removeWord(const std::string& word) {
    std::lock_guard<std::mutex> lock(mutex_);
    return removeWordLocked(word);
}

bool VNDAWGBuilder::addWordsFromVector(const std::vector<std::string>& words) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool changed = false;
    for (const auto& word : words)
        changed = addWordLocked(word) || changed;
    return changed;
}

bool VNDAWGBuilder::removeWordsFromVector(const std::vector<std::string>& words) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool changed = false;
    for (const auto& word : words)
        changed = removeWordLocked(word) || changed;
    return changed;
}

size_t VNDAWGBuilder::wordCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return words_.size();
}

bool VNDAWGBuilder::containsWord(const std::string& word) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return words_.count(word) > 0;
}

std::set<std::string> VNDAWGBuilder::words() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return words_;
}

VNDAWGBuilder::Bytes VNDAWGBuilder::build() const {
    return tryBuild().value_or(Bytes());
}

std::optional<VNDAWGBuilder::Bytes> VNDAWGBuilder::tryBuild() const {
    std::set<std::string> copy;
    uint32_t limit;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        copy = words_;
        limit = nodeLimit_;
    }
    return encode(copy, limit);
}

std::optional<VNDAWGBuilder::Bytes> VNDAWGBuilder::encode(const std::set<std::string>& words,
                                                          uint32_t nodeLimit) {
    std::vector<const std::string*> sorted;
    sorted.reserve(words.size());
    for (const auto& word : words)
        if (isAcceptableWord(word)) sorted.push_back(&word);
    if (sorted.empty()) return Bytes();
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string* a, const std::string* b) {
        return a->size() < b->size(); // the set already orders equal lengths by bytes
    });

    auto root = VNDAWGGraphNode::makeRoot();
    // Longest first, so that a node's height comes from the longest word
    // through it and every list begins with its highest node.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const std::string& word = **it;
        Node* node = root.get();
        for (size_t i = 0; i < word.size(); ++i) {
            uint8_t c = static_cast<uint8_t>(word[i]);
            Node* child = node->childWithLetter(c);
            if (!child) child = node->appendChild(*root, c, uint8_t(word.size() - i - 1));
            node = child;
        }
        node->setFlag(Node::kEndOfWord);
    }
    markFirstAndLast(*root);
    Sha1 sha;
    computeDigest(*root, {}, sha);

    uint32_t mark = 0;
    size_t longest = sorted.back()->size();
    for (size_t h = longest; h-- > 0;)
        mergeHeight(*root, uint8_t(h), ++mark);

    int next = 1;
    if (nodeLimit < 2 || !number(*root, next, nodeLimit)) return std::nullopt;
    Bytes out;
    if (!encodeNodes(*root, next - 1, ++mark, out)) return std::nullopt;
    return out;
}
