#pragma once
// Pauses or resumes a whole node tree: the node, then each child in child-list order, each
// recursively. A paused node's actions, per-frame update and event listeners stand still
// until it is resumed; the nodes stay in the tree. Game thread only.
namespace engine {
class Node;
}

class PauseHelper {
public:
    static void pauseRecursive(engine::Node* node);
    static void resumeRecursive(engine::Node* node);

    PauseHelper() = delete;
};
