#pragma once
// The back key of the phone. A screen takes it by deriving from this interface beside its
// engine node type. One press goes to exactly one screen: the top-most visible one.
// Game thread only.
namespace engine {
class Node;
}

class AndroidBackButtonDelegate {
public:
    virtual ~AndroidBackButtonDelegate() = default;

    virtual void didTapAndroidBackButton() = 0;

    // Hands one press to the scene graph below the node (the node itself is never asked).
    // True when some receiver took it; a press nobody takes is dropped.
    static bool propagate(engine::Node* node);
    // The children from the top-most drawn down: an invisible child is skipped with its whole
    // subtree; a visible receiver takes the press and the walk ends (its own descendants are
    // not asked); any other visible child is walked in turn. Receivers may remove themselves
    // or others from the tree: the walk holds a snapshot of each child list.
    static bool propagateRecursive(engine::Node* node);
};
