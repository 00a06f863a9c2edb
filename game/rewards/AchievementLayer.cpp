/*
 * Builds the medal screen beyond the right edge, slides it in on entry, and turns taps into cards
 * or into the exit. create leads to init, which must read the layout before configure can look its
 * nodes up by tag. configure adds the back menu, scales the uniform and hands it to addMedals,
 * which fills the grid from the achievement table. The medals share one callback, and each carries
 * its achievement as user data, which tells didTapAchievement whose card to open.
 */
#include "rewards/AchievementLayer.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "career/MilitarRange.h"
#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/AutoRemoveLayerColor.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/SpriteFrameCacheHelper.h"
#include "core/ui/SpriteOrEmpty.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/Director.h"
#include "engine/actions/CompoundActions.h"
#include "engine/actions/Easing.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "rewards/Achievement.h"
#include "rewards/AchievementNode.h"

namespace {
constexpr int kBlockerZ = -1000;
constexpr int kFrontZ = 1000;
constexpr float kCoverMargin = 1.01f;          // the uniform covers the screen with 1 % to spare
// Fractions instead of pixels, so the grid keeps its place on the uniform whatever size the layout
// gives it.
const engine::Vec2 kGridOrigin(0.43f, 0.19f);  // of the uniform's size
const engine::Size kGridArea(0.48f, 0.57f);    // of the uniform's size
const engine::Vec2 kBadgeCopy(0.48f, 0.52f);   // the insignia over its black copy
const engine::Vec2 kMedalShadow(0.53f, 0.47f); // the black copy under a medal
// Example: a 100 by 40 button on a 1000 by 640 layer is placed at x 1000 - 60 = 940 and y 640 - 30
// = 610.
constexpr float kBackX = 0.6f, kBackY = 0.75f; // the back button's widths and heights from the corner
constexpr float kBackCaptionScale = 0.5f;
} // namespace

AchievementLayer* AchievementLayer::create() {
    return engine::createRef(new (std::nothrow) AchievementLayer());
}

void AchievementLayer::removeTextures() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey(kTexture);
}

void AchievementLayer::prefetchTextures() {
    engine::Director::getInstance()->getTextureCache()->prefetchImage(
        kTexture, engine::TextureCache::PrefetchOrder::First);
}

bool AchievementLayer::init() {
    if (!engine::Layer::init()) return false;
    // A run unloads the sheet; the layout's frames come back with the screen.
    SpriteFrameCacheHelper::addSpriteFramesWithFile(kSheet, false);
    LayoutReaderHelper::readNodeFromFile("Uniform.ccbi", this); // logs what is missing
    // Runs even when the layout could not be read: each node is checked after its lookup, and the
    // back menu needs none of them.
    configure();
    return true;
}

engine::Menu* AchievementLayer::getMedals() const {
    engine::Node* uniform = getUniform();
    return uniform ? dynamic_cast<engine::Menu*>(uniform->getChildByTag(kMedalsTag)) : nullptr;
}

void AchievementLayer::configure() {
    const engine::Size size = getContentSize();
    // Lies far below the other children, so it takes the touches they leave and keeps them from
    // what is behind the screen.
    if (SwallowTouchesLayer* blocker = SwallowTouchesLayer::create()) addChild(blocker, kBlockerZ);
    engine::Node* uniform = getUniform();
    if (uniform) {
        // addMedals puts its menu at z 0 in the same parent, so this node has to be raised to be
        // drawn over the medals.
        if (engine::Node* front = uniform->getChildByTag(kFrontTag)) front->setLocalZOrder(kFrontZ);
    }

    if (engine::Menu* menu = engine::Menu::create()) {
        menu->setPosition(0.0f, 0.0f);
        engine::MenuItemSprite* back = engine::MenuItemSprite::create(
            spriteOrEmpty("formButtonNormal.png"), spriteOrEmpty("formButtonSelected.png"),
            [this](engine::Ref*) { didTapCloseItem(); });
        if (back) {
            const engine::Size button = back->getContentSize();
            back->setPosition(size.width - kBackX * button.width, size.height - kBackY * button.height);
            if (engine::Label* caption = engine::Label::createWithBitmapFont(
                    "fontMedium.fnt", LocalizedString("GAME_OVER_SHARE_IMAGE_BACK"))) {
                caption->setScale(kBackCaptionScale);
                caption->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
                back->addChild(caption, 1);
            }
            menu->addChild(back, 0, kBackItemTag);
        }
        addChild(menu, 1, kMenuTag);
    }

    if (uniform) {
        if (engine::Node* background = uniform->getChildByTag(kBackgroundTag)) {
            // The larger ratio wins, so both sides are covered and one may spill over. A 1000 by
            // 500 layer over 800 by 600 art gives 1.2625 against about 0.84, and 1.2625 makes the
            // art 1010 by 757.5. Art without a size would mean a division by zero, so the scale is
            // then left alone.
            const engine::Size art = background->getContentSize();
            if (art.width > 0.0f && art.height > 0.0f)
                uniform->setScale(
                    std::max(size.width * kCoverMargin / art.width, size.height * kCoverMargin / art.height));
        }
        if (auto* badge = dynamic_cast<engine::Sprite*>(uniform->getChildByTag(kBadgeTag))) {
            const std::string& insignia = MilitarRange::getCurrentRange()->imageName;
            badge->setSpriteFrame(insignia);
            // The badge itself becomes the shadow: blackened, it shows at the lower right edge of
            // the copy, which sits slightly up and to the left.
            badge->setColor(engine::Color3B::BLACK);
            if (engine::Sprite* copy = engine::Sprite::createWithSpriteFrameName(insignia)) {
                copy->setNormalizedPosition(kBadgeCopy);
                badge->addChild(copy);
            }
        }
        addMedals(uniform);
        for (int tag : {kHiddenTag, kSecondHiddenTag})
            if (engine::Node* hidden = uniform->getChildByTag(tag)) hidden->setVisible(false);
    }
    // Starts one full width to the right, out of view; onEnter moves the layer to x 0.
    setPosition(size.width, 0.0f);
}

void AchievementLayer::addMedals(engine::Node* uniform) {
    engine::Menu* medals = engine::Menu::create();
    if (!medals) return;
    medals->setPosition(0.0f, 0.0f);
    // As a child of the uniform the menu is scaled along with it, so the positions below are in
    // the uniform's unscaled units.
    uniform->addChild(medals, 0, kMedalsTag);

    const std::vector<Achievement*>& achievements = Achievement::getAchievements();
    const engine::Size uniformSize = uniform->getContentSize();
    // Rounds up, so a partly filled last row counts: 72 achievements give (72 + 10) / 11 = 7 rows,
    // the last with 6 medals.
    const int rows = static_cast<int>((achievements.size() + kMedalsPerRow - 1) / kMedalsPerRow);
    // Eleven medals have ten gaps between them, so a step is 0.048 of the uniform's width and the
    // last column ends exactly at the area's right edge.
    const float columnStep = kGridArea.width * uniformSize.width / (kMedalsPerRow - 1);
    // One row stands at the origin.
    const float rowStep =
        rows > 1 ? kGridArea.height * uniformSize.height / static_cast<float>(rows - 1) : 0.0f;
    const engine::Vec2 origin(kGridOrigin.x * uniformSize.width, kGridOrigin.y * uniformSize.height);

    for (size_t k = 0; k < achievements.size(); ++k) {
        Achievement* achievement = achievements[k];
        // Three separate sprites of the same icon are needed, because a node can hang under only
        // one parent at a time and each image has its own colour, blending or place.
        engine::Sprite* normal = spriteOrEmpty(achievement->getIcon());
        engine::Sprite* selected = spriteOrEmpty(achievement->getIcon());
        // Adds its light to what is behind it, so a medal brightens while it is pressed.
        selected->setBlendFunc(engine::kAdditive);
        engine::MenuItemSprite* medal = engine::MenuItemSprite::create(
            normal, selected, [this](engine::Ref* sender) { didTapAchievement(sender); });
        // A medal that cannot be made leaves its cell empty; the others keep their places, since
        // these come from k.
        if (!medal) continue;
        medal->setUserData(achievement);
        engine::Sprite* shadow = spriteOrEmpty(achievement->getIcon());
        shadow->setColor(engine::Color3B::BLACK);
        shadow->setNormalizedPosition(kMedalShadow);
        // The negative z draws the shadow behind the medal's own images.
        medal->addChild(shadow, -1);
        medal->setScale(kMedalScale);
        // Read once, while the screen is built. All three images are dimmed, since a shadow at
        // full strength would show through a faint medal.
        if (!achievement->isAccomplished()) {
            for (engine::Node* image :
                 {static_cast<engine::Node*>(normal), static_cast<engine::Node*>(selected),
                  static_cast<engine::Node*>(shadow)})
                image->setOpacity(kDimmedOpacity);
        }
        // Example: k = 25 lands in column 3 of row 2, both counted from 0, with row 0 at the
        // bottom.
        const int column = static_cast<int>(k % kMedalsPerRow);
        const int row = static_cast<int>(k / kMedalsPerRow);
        medal->setPosition(origin.x + columnStep * static_cast<float>(column),
                           origin.y + rowStep * static_cast<float>(row));
        medals->addChild(medal);
    }
}

void AchievementLayer::onEnter() {
    engine::Layer::onEnter();
    SoundManager::playEffect("woosh.ogg");
    runAction(engine::EaseExponentialOut::create(
        engine::MoveTo::create(kSlideInSeconds, engine::Vec2(0.0f, 0.0f))));
}

void AchievementLayer::didTapCloseItem() {
    SoundManager::playEffect("buttonClose.ogg");
    // At the pop-up's z it covers the medals and the back button, so a second tap cannot start
    // another exit during the slide.
    if (SwallowTouchesLayer* blocker = SwallowTouchesLayer::create()) addChild(blocker, kPopUpZ);
    // Ends a slide-in that is still running; otherwise two moves would set the position at the
    // same time.
    stopAllActions();
    runAction(engine::Sequence::create(engine::EaseExponentialIn::create(engine::MoveBy::create(
                                           kSlideOutSeconds, engine::Vec2(-getContentSize().width, 0.0f))),
                                       engine::RemoveSelf::create()));
}

void AchievementLayer::didTapAchievement(engine::Ref* sender) {
    auto* medal = dynamic_cast<engine::Node*>(sender);
    // The cast relies on addMedals having stored an Achievement pointer there; other kinds of user
    // data must not reach this callback.
    auto* achievement = medal ? static_cast<Achievement*>(medal->getUserData()) : nullptr;
    if (!achievement) return;
    AutoRemoveLayerColor* popUp = AutoRemoveLayerColor::create();
    AchievementNode* card = AchievementNode::create(achievement);
    if (!popUp || !card) return;
    card->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    popUp->addChild(card);
    addChild(popUp, kPopUpZ);
    SoundManager::playEffect("buttonOpen.ogg");
}

void AchievementLayer::didTapAndroidBackButton() {
    // An open card takes the press first: the pop-up is this screen's own overlay.
    if (AndroidBackButtonDelegate::propagate(this)) return;
    // Reached only when no overlay took the press. Unlike didTapCloseItem it plays no slide, so no
    // blocker is needed.
    SoundManager::playEffect("buttonClose.ogg");
    removeFromParent();
}
