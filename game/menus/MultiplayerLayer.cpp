/*
 * Assembles the two-player setup screen and ties the play scene's pause to the layer's time in the
 * scene graph. The children are stacked once in init; after that the pause follows onEnter and
 * onExit, so whatever removes the layer also resumes play. The back button and the Android key
 * share one handler.
 */
#include "menus/MultiplayerLayer.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "menus/MultiplayerMenuNode.h"
#include "play/GameScene.h"
#include "shop/HeaderLayer.h"

namespace {

// Null when no scene runs or when the running one is of another class, so callers must test it.
GameScene* runningPlayScene() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

} // namespace

MultiplayerLayer* MultiplayerLayer::create() {
    return engine::createRef(new (std::nothrow) MultiplayerLayer());
}

bool MultiplayerLayer::init() {
    if (!SwallowTouchesLayer::init()) return false;
    const engine::Size size = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, kVeilOpacity)), kVeilZ);

    if (MultiplayerMenuNode* panel = MultiplayerMenuNode::create()) {
        panel->setPosition(0.5f * size.width, 0.5f * size.height);
        addChild(panel, kPanelZ, kPanelTag);
    }

    engine::MenuItemImage* back =
        engine::MenuItemImage::create("formButtonNormal.png", "formButtonSelected.png",
                                      [this](engine::Ref*) { didTapAndroidBackButton(); });
    if (back) {
        const engine::Size b = back->getContentSize();
        // A 100 x 40 button in a layer 640 high lands at (65, 614).
        back->setPosition(0.65f * b.width, size.height - 0.65f * b.height);
        if (engine::Label* label = engine::Label::createWithBitmapFont(
                "fontMedium.fnt", LocalizedString("SHOP_BACK"), engine::TextHAlignment::Center)) {
            label->setPosition(0.5f * b.width, 0.5f * b.height);
            label->setScale(0.6f);
            back->addChild(label);
        }
    }
    if (HeaderLayer* header = HeaderLayer::create()) addChild(header, kHeaderZ, kHeaderTag);
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, the item's position, worked out from the layer's size, is also
    // its place in the layer.
    menu->setPosition(0.0f, 0.0f);
    if (back) menu->addChild(back, 0, kBackItemTag);
    addChild(menu, kBackMenuZ, kBackMenuTag);
    return true;
}

void MultiplayerLayer::onEnter() {
    SwallowTouchesLayer::onEnter();
    if (GameScene* scene = runningPlayScene()) scene->pauseGame(false, 1);
}

void MultiplayerLayer::onExit() {
    // Mirrors onEnter: play resumes first, then the base class leaves.
    if (GameScene* scene = runningPlayScene()) scene->resumeGame();
    SwallowTouchesLayer::onExit();
}

void MultiplayerLayer::didTapAndroidBackButton() {
    SoundManager::playEffect("buttonClose.ogg");
    // Removal leads to onExit and may free the layer, so no member may be touched after this line.
    removeFromParent(true);
}

MultiplayerMenuNode* MultiplayerLayer::getPanel() const {
    return dynamic_cast<MultiplayerMenuNode*>(getChildByTag(kPanelTag));
}

HeaderLayer* MultiplayerLayer::getHeader() const {
    return dynamic_cast<HeaderLayer*>(getChildByTag(kHeaderTag));
}

engine::MenuItemSprite* MultiplayerLayer::getBackItem() const {
    engine::Node* menu = getChildByTag(kBackMenuTag);
    // The item is a child of the menu, not of the layer, hence the lookup in two steps.
    return menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kBackItemTag)) : nullptr;
}
