#pragma once
// A node of the user-word graph builder's working graph. Every node of one
// build is registered with that build's root, which deletes them all when it
// is deleted.
//
// A children list is held as its first node plus each node's next sibling in
// the list it was created in: minimisation only ever shares a list from some
// node to its end, so every list of the graph is such a tail.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class VNDAWGGraphNode {
public:
    enum Flags : uint8_t { kEndOfWord = 1, kLastChild = 2, kFirstChild = 4 };

    // A root: letter 0x20, height 255, the first-child flag.
    static std::unique_ptr<VNDAWGGraphNode> makeRoot();
    ~VNDAWGGraphNode();
    VNDAWGGraphNode(const VNDAWGGraphNode&) = delete;
    VNDAWGGraphNode& operator=(const VNDAWGGraphNode&) = delete;

    // The first child whose letter is c, or null.
    VNDAWGGraphNode* childWithLetter(uint8_t c) const;
    // Appends a new child (registered with root) at the end of the children.
    VNDAWGGraphNode* appendChild(VNDAWGGraphNode& root, uint8_t c, uint8_t height);

    bool hasFlag(Flags f) const { return (flags & f) != 0; }
    void setFlag(Flags f) { flags = uint8_t(flags | f); }

    // Nodes whose children list begins at this node.
    std::vector<VNDAWGGraphNode*> parents;
    VNDAWGGraphNode* firstChild = nullptr;       // the children list
    VNDAWGGraphNode* nextSibling = nullptr;      // in the list this node was created in
    VNDAWGGraphNode* lastCreatedChild = nullptr; // while the tree is built
    uint8_t letter = 0;
    uint8_t height = 0; // bytes after this one in the longest word through it
    uint8_t flags = 0;
    int index = -1;      // -1 until numbered
    uint64_t serial = 0; // creation order within its build: a stable identity
    std::array<uint8_t, 20> digest{};
    uint32_t visitMark = 0; // the last walk that reached this node

    static std::atomic<long> nodesCreated;
    static std::atomic<long> nodesDestroyed;

private:
    VNDAWGGraphNode(uint8_t letter, uint8_t height, uint64_t serial);

    // Root only: every node of the build.
    std::vector<VNDAWGGraphNode*> registered_;
};
