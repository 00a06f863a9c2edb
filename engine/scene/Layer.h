#pragma once
// A full-window grouping node: window size at creation, anchor (0.5, 0.5), ignores the
// anchor for position (switchable).
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create(); // autoreleased

    bool init();

protected:
    Layer() = default;
};

} // namespace engine
