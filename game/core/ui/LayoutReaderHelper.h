#pragma once
// Reads a screen layout (a ".ccbi" file, found through the search paths) and grafts its content
// onto a node of the game's own class, at the one layout scale the launch sets. The screen then
// finds the grafted children by their tags. Game thread only.
#include <string>

namespace engine {
class Node;
}

class LayoutReaderHelper {
public:
    static void initWithScaleFactor(float scale); // 2 / content scale factor, set at launch
    static float getScaleFactor();

    // The node takes the layout root's content size and anchor point (nothing else of the
    // root); every child of the root moves onto the node in child-list order, keeping its
    // z-order, tag, actions and children. False, with one "can not find" log line and the
    // node untouched, when the file is missing or cannot be read: the screen's create then
    // returns null.
    static bool readNodeFromFile(const std::string& file, engine::Node* node);

    LayoutReaderHelper() = delete;
};
