#pragma once
// The text of a tutorial prompt: a "fontMedium.fnt" label (tag 1) centred in a node of its size,
// anchored at its centre. Game thread only.
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Label;
}

class TutorialPrompt : public engine::Node {
public:
    static constexpr int kLabelTag = 1;

    static TutorialPrompt* createWithText(const std::string& text); // autoreleased; null without the font
    engine::Label* getLabel() const;

protected:
    TutorialPrompt() = default;
    bool initWithText(const std::string& text);
};
