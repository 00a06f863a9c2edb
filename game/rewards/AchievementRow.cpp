/*
 * Makes a row from an achievement's icon and text, leaving sizes and positions to NoticeRowLayout.
 */
#include "rewards/AchievementRow.h"

#include <new>

#include "core/ui/NoticeRowLayout.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/scene/Label.h"
#include "rewards/Achievement.h"

AchievementRow* AchievementRow::create(Achievement* achievement, const engine::Size& size) {
    return engine::createRef(new (std::nothrow) AchievementRow(),
                             [&](AchievementRow* row) { return row->init(achievement, size); });
}

bool AchievementRow::init(Achievement* achievement, const engine::Size& size) {
    if (!engine::Node::init() || !achievement) return false;
    _achievement = achievement;
    engine::Sprite* icon = spriteOrEmpty(achievement->getIcon());
    // The text is the one the achievement shows at this moment; the row does not follow later
    // changes to it.
    NoticeRowLayout::layOut(this, size, icon, icon->getContentSize().width,
                            engine::Label::createWithBitmapFont("fontMedium.fnt", achievement->getText()));
    return true;
}
