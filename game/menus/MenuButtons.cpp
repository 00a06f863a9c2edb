/*
 * Free helpers that build menu parts and start endless animations on them. The sprite helpers go
 * through spriteOrEmpty and use its result unchecked, while shadowLabel can return null, which
 * callers must test.
 */
#include "menus/MenuButtons.h"

#include "core/ui/SpriteOrEmpty.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

namespace MenuButtons {

engine::MenuItemSprite* litButton(const std::string& frame, std::function<void(engine::Ref*)> callback) {
    engine::Sprite* pressed = spriteOrEmpty(frame);
    // The pressed image is the same frame drawn additively, so a held button brightens without
    // artwork of its own.
    pressed->setBlendFunc(engine::kAdditive);
    return engine::MenuItemSprite::create(spriteOrEmpty(frame), pressed, std::move(callback));
}

engine::Label* shadowLabel(const std::string& text, float scale) {
    engine::Label* label =
        engine::Label::createWithBitmapFont("fontMedium.fnt", text, engine::TextHAlignment::Center);
    if (!label) return nullptr;
    label->setScale(scale);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2), 0);
    return label;
}

void pulseForever(engine::Node* node) {
    // Growing by 1.1 and then reversing returns to the starting scale, whatever it was: 0.5 goes
    // to 0.55 and back, one beat per second.
    engine::ScaleBy* grow = engine::ScaleBy::create(0.5f, 1.1f);
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse())));
}

void blinkForever(engine::Node* node) {
    node->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 30), engine::FadeTo::create(1.0f, 255))));
}

engine::Node* addNewMark(engine::Node* node, float nx, float ny, int z, int tag) {
    engine::Sprite* mark = spriteOrEmpty("formNew.png");
    const engine::Size& size = node->getContentSize();
    // nx and ny are fractions of the node's size: (0.9, 0.8) on a 200 x 100 node gives (180, 80).
    mark->setPosition(nx * size.width, ny * size.height);
    node->addChild(mark, z, tag);
    pulseForever(mark);
    return mark;
}

} // namespace MenuButtons
