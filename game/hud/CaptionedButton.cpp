/*
 * Builds the button first and treats the caption as optional, so a missing key or label still
 * returns a usable plain item.
 */
#include "hud/CaptionedButton.h"

#include <algorithm>

#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"

engine::MenuItemSprite* makeCaptionedButton(const CaptionedButton& button, int captionTag,
                                            const std::function<void()>& action) {
    // The callback holds its own copy of action, so the caller's function object may go away.
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(
        spriteOrEmpty(button.normal), spriteOrEmpty(button.selected), [action](engine::Ref*) { action(); });
    if (!item || !button.captionKey) return item;
    engine::Label* caption =
        engine::Label::createWithBitmapFont("fontMedium.fnt", LocalizedString(button.captionKey));
    if (!caption) return item;
    caption->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    const float width = caption->getContentSize().width;
    // With share 0.8, a button 300 wide and a caption 400 wide, the scale is min(0.6, largest).
    caption->setScale(width > 0.0f
                          ? std::min(button.share * item->getContentSize().width / width, button.largest)
                          : button.largest);
    item->addChild(caption, 0, captionTag);
    return item;
}
