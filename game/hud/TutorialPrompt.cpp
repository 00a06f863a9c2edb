/*
 * Wraps one bitmap-font label in a node that takes the label's size, so the text can be placed,
 * scaled and moved as a single block.
 */
#include "hud/TutorialPrompt.h"

#include <new>

#include "engine/scene/Label.h"

TutorialPrompt* TutorialPrompt::createWithText(const std::string& text) {
    return engine::createRef(new (std::nothrow) TutorialPrompt(),
                             [&](TutorialPrompt* prompt) { return prompt->initWithText(text); });
}

bool TutorialPrompt::initWithText(const std::string& text) {
    if (!engine::Node::init()) return false;
    engine::Label* label = engine::Label::createWithBitmapFont("fontMedium.fnt", text);
    if (!label) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(label->getContentSize());
    // Half the content size is the node's middle: a 200 x 40 label goes to (100, 20).
    label->setPosition(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    addChild(label, 0, kLabelTag);
    return true;
}

engine::Label* TutorialPrompt::getLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kLabelTag));
}
