#pragma once
// The credits panel ("Credits.ccbi"): the credits text and, in the label with tag 20, the
// application's build version as start-up recorded it, with no prefix. The child with tag 21
// is hidden. Game thread only.
#include "engine/scene/Node.h"

class CreditsNode : public engine::Node {
public:
    static constexpr int kVersionTag = 20;
    static constexpr int kHiddenTag = 21;

    static CreditsNode* create(); // autoreleased; null when the layout cannot be read
    bool init();

protected:
    CreditsNode() = default;
};
