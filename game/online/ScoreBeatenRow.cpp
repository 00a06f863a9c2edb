#include "online/ScoreBeatenRow.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/ui/LabelFitting.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/UserPhotoNode.h"

namespace {
const char* const kFont = "fontMedium.fnt";
constexpr float kDefaultWidthInIcons = 5.0f;
constexpr float kDefaultHeightInIcons = 1.2f;
constexpr float kPhotoX = 0.64f; // icon widths
constexpr float kLabelX = 1.3f;  // icon widths
constexpr float kLabelStartScale = 0.6f;
} // namespace

ScoreBeatenRow* ScoreBeatenRow::create(const UserScore& score, const engine::Size& size) {
    return engine::createRef(new (std::nothrow) ScoreBeatenRow(),
                             [&](ScoreBeatenRow* row) { return row->init(score, size); });
}

bool ScoreBeatenRow::init(const UserScore& score, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    engine::Size icon;
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kIconFrame))
        icon = frame->getOriginalSize();
    const engine::Size rowSize =
        size.width > 0.0f && size.height > 0.0f
            ? size
            : engine::Size(icon.width * kDefaultWidthInIcons, icon.height * kDefaultHeightInIcons);
    _score = score;
    setContentSize(rowSize);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    if (UserPhotoNode* photo = UserPhotoNode::create(_score, icon.width)) {
        photo->setPosition(engine::Vec2(icon.width * kPhotoX, rowSize.height * 0.5f));
        addChild(photo, 0, kPhotoTag);
    }

    // The name is an argument, never part of the format: a name with '%' in it shows as written.
    engine::Label* label =
        engine::Label::createWithBitmapFont(kFont, LocalizedFormat("FACEBOOK_SCORE_BEATEN", _score.name));
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        label->setPosition(engine::Vec2(icon.width * kLabelX, rowSize.height * 0.5f));
        addChild(label, 1, kLabelTag);
        scaleLabelWithContentSize(label, engine::Size(rowSize.width - label->getPositionX(), rowSize.height),
                                  kLabelStartScale);
        label->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f), 0);
    }
    return true;
}
