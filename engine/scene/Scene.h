#pragma once
// The root of a tree the director runs. Takes the window size at creation, anchor
// (0.5, 0.5), and ignores the anchor for position so (0, 0) is the window's corner.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create(); // autoreleased

    bool init();

protected:
    Scene() = default;
    Scene* asScene() override { return this; }
};

} // namespace engine
