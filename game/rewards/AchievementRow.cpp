#include "rewards/AchievementRow.h"

#include <new>

#include "core/ui/LabelFitting.h"
#include "core/ui/SpriteOrEmpty.h"
#include "engine/scene/Label.h"
#include "rewards/Achievement.h"

namespace {
const char* const kFont = "fontMedium.fnt";
constexpr float kDefaultWidthInIcons = 5.0f;
constexpr float kDefaultHeightInIcons = 1.2f;
constexpr float kIconX = 0.64f; // icon widths
constexpr float kLabelX = 1.3f; // icon widths
constexpr float kLabelStartScale = 0.6f;
} // namespace

AchievementRow* AchievementRow::create(Achievement* achievement, const engine::Size& size) {
    return engine::createRef(new (std::nothrow) AchievementRow(),
                             [&](AchievementRow* row) { return row->init(achievement, size); });
}

bool AchievementRow::init(Achievement* achievement, const engine::Size& size) {
    if (!engine::Node::init() || !achievement) return false;
    const engine::Size unit = spriteFrameSize(kUnitFrame);
    const engine::Size rowSize =
        size.width > 0.0f && size.height > 0.0f
            ? size
            : engine::Size(unit.width * kDefaultWidthInIcons, unit.height * kDefaultHeightInIcons);
    _achievement = achievement;
    setContentSize(rowSize);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    engine::Sprite* icon = spriteOrEmpty(achievement->getIcon());
    const float iconWidth = icon->getContentSize().width;
    icon->setPosition(engine::Vec2(kIconX * iconWidth, 0.5f * rowSize.height));
    addChild(icon, 0, kIconTag);

    if (engine::Label* label = engine::Label::createWithBitmapFont(kFont, achievement->getText())) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(engine::Vec2(kLabelX * iconWidth, 0.5f * rowSize.height));
        addChild(label, 1, kTextTag);
        scaleLabelWithContentSize(label, engine::Size(rowSize.width - label->getPositionX(), rowSize.height),
                                  kLabelStartScale);
        label->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f), 0);
    }
    return true;
}
