/*
 * Fills the nodes of a card layout with one achievement's icon, text and title. create passes the
 * achievement to init, which reads the layout and then calls configure, and configure finds the
 * nodes by tag. A node that is missing or of another type is skipped, so the rest of the card
 * still fills.
 */
#include "rewards/AchievementNode.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "rewards/Achievement.h"

AchievementNode* AchievementNode::create(Achievement* achievement) {
    return engine::createRef(new (std::nothrow) AchievementNode(),
                             [achievement](AchievementNode* node) { return node->init(achievement); });
}

bool AchievementNode::init(Achievement* achievement) {
    if (!engine::Node::init() || !achievement) return false;
    LayoutReaderHelper::readNodeFromFile("Achievement.ccbi", this); // logs what is missing
    configure(achievement);
    return true;
}

void AchievementNode::configure(Achievement* achievement) {
    if (auto* header = dynamic_cast<engine::Label*>(getChildByTag(kHeaderTag)))
        header->setString(LocalizedString("ACHIEVEMENTS"));
    if (auto* text = dynamic_cast<engine::Label*>(getChildByTag(kTextTag))) {
        // The width has to be read before the new string is set, because the string can change the
        // label's content size.
        text->setMaxLineWidth(text->getContentSize().width);
        text->setString(achievement->getText());
    }
    if (auto* icon = dynamic_cast<engine::Sprite*>(getChildByTag(kIconTag))) {
        // The frame is looked up first, so an icon whose frame is not registered leaves the
        // layout's own picture in place.
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(achievement->getIcon()))
            icon->setSpriteFrame(frame);
    }
    // Quoted by concatenation, so a title with a "%" in it shows as written.
    if (auto* title = dynamic_cast<engine::Label*>(getChildByTag(kTitleTag)))
        title->setString("\"" + achievement->getTitle() + "\"");
}
