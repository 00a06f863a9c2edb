#pragma once
// The panel of the multiplier pop-up, read from "Multiplier.ccbi": its title (tag 1), the score
// multiplier of the owned vehicles as a percentage (tag 2) and a message (tag 3). The value is
// the one of the moment the panel is made; a later purchase does not change it. Game thread only.
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class MultiplierNode : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "Multiplier.ccbi";
    static constexpr int kTitleTag = 1;
    static constexpr int kValueTag = 2;
    static constexpr int kMessageTag = 3;

    // Autoreleased; null when the layout cannot be read.
    static MultiplierNode* create();
    // Fills the labels the layout has; a missing one is skipped.
    void configure();

    engine::Label* getLabel(int tag) const;

protected:
    MultiplierNode() = default;
};
