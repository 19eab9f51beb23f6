/*
 * Grows the tree for one graph build: a word's path is followed letter by letter, missing nodes
 * are appended, and the root owns them all.
 */
#include "VNDAWGGraphNode.h"

std::atomic<long> VNDAWGGraphNode::nodesCreated{0};
std::atomic<long> VNDAWGGraphNode::nodesDestroyed{0};

VNDAWGGraphNode::VNDAWGGraphNode(uint8_t c, uint8_t h, uint64_t s)
    : letter(c), height(h), serial(s) {
    ++nodesCreated;
}

VNDAWGGraphNode::~VNDAWGGraphNode() {
    // Sibling and child links are not followed, so nodes that merging shared or cut off are each
    // deleted once.
    for (VNDAWGGraphNode* node : registered_)
        delete node;
    ++nodesDestroyed;
}

std::unique_ptr<VNDAWGGraphNode> VNDAWGGraphNode::makeRoot() {
    std::unique_ptr<VNDAWGGraphNode> root(new VNDAWGGraphNode(0x20, 255, 0));
    root->setFlag(kFirstChild);
    return root;
}

VNDAWGGraphNode* VNDAWGGraphNode::childWithLetter(uint8_t c) const {
    for (VNDAWGGraphNode* child = firstChild; child; child = child->nextSibling)
        if (child->letter == c) return child;
    return nullptr;
}

VNDAWGGraphNode* VNDAWGGraphNode::appendChild(VNDAWGGraphNode& root, uint8_t c, uint8_t h) {
    auto* child = new VNDAWGGraphNode(c, h, root.registered_.size() + 1);
    root.registered_.push_back(child);
    if (lastCreatedChild) {
        lastCreatedChild->nextSibling = child;
    } else {
        firstChild = child;
        // Only a list's head records its parent, which replaceList later uses to redirect
        // firstChild.
        child->parents.push_back(this);
    }
    lastCreatedChild = child;
    return child;
}
