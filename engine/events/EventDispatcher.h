#pragma once
// Shell of the event dispatcher: the node tree tells it when a node's listeners are to
// pause, resume or go. The full dispatcher replaces this file.
namespace engine {

class Node;

class EventDispatcher {
public:
    void pauseListenersForNode(Node* node, bool recursive = false);
    void resumeListenersForNode(Node* node, bool recursive = false);
    void removeListenersForNode(Node* node, bool recursive = false);
};

} // namespace engine
