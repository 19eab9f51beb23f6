#pragma once
// A binary decision tree: every node tests its arguments and sends the walk to
// its true or false child; the walk answers with the actions of the node where
// it stops. Nodes and actions are shared, so one named node can sit in many
// trees and a copied tree is the same tree.

#include <memory>
#include <utility>
#include <vector>

namespace TextProc {

template <typename A, typename D> class VNDecisionPredNode {
public:
    using NodePtr = std::shared_ptr<VNDecisionPredNode>;

    // Releases a long chain of nodes (a rule set may nest them deeply through
    // named nodes) in a loop rather than one stack frame per node.
    virtual ~VNDecisionPredNode() {
        std::vector<NodePtr> pending;
        auto release = [&pending](NodePtr& child) {
            if (child && child.use_count() == 1) pending.push_back(std::move(child));
        };
        release(ifTrue);
        release(ifFalse);
        while (!pending.empty()) {
            NodePtr node = std::move(pending.back());
            pending.pop_back();
            release(node->ifTrue);
            release(node->ifFalse);
        }
    }
    virtual bool judge(const D& args) const = 0;

    NodePtr ifTrue;
    NodePtr ifFalse;
    std::shared_ptr<A> actions;
};

template <typename A, typename D> class VNBinaryDecisionTree {
public:
    using Node = VNDecisionPredNode<A, D>;
    using NodePtr = std::shared_ptr<Node>;

    VNBinaryDecisionTree() = default;
    explicit VNBinaryDecisionTree(NodePtr root) : root_(std::move(root)) {}

    // A new node of condition class C whose actions are its own shared copy of
    // the given pointers (the actions themselves stay shared), with no children.
    template <typename C> static NodePtr makeNode(const A& actions) {
        auto node = std::make_shared<C>();
        node->actions = std::make_shared<A>(actions);
        return node;
    }

    // A new node of condition class C without actions or children.
    template <typename C> static NodePtr makeNode() { return std::make_shared<C>(); }

    void resetRoot(const NodePtr& root) { root_ = root; }
    const NodePtr& root() const { return root_; }

    // Follows the tests down to the first node that has no child on the side
    // its test chose; that node's actions (possibly none) are the answer.
    std::shared_ptr<A> judge(const D& args) const {
        const Node* node = root_.get();
        if (!node) return nullptr;
        for (;;) {
            const Node* next = node->judge(args) ? node->ifTrue.get() : node->ifFalse.get();
            if (!next) return node->actions;
            node = next;
        }
    }

private:
    NodePtr root_;
};

} // namespace TextProc
