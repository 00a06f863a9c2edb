/*
 * Fits out and shows a prompt whose layer and panel the caller supplies. The panel's parts are
 * found by tag, its buttons receive the caller's actions, and the panel is then laid over a veil
 * in the layer, which goes on top of the running scene. No state is kept here: the actions live on
 * in the buttons' callbacks.
 */
#include "menus/ModalPrompt.h"

#include "core/text/LocalizedString.h"
#include "engine/Director.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// A missing menu, or a tag whose node is not a MenuItemSprite, leaves the action unbound without
// any error.
void bind(engine::Node* menu, int tag, std::function<void()> action, bool additivePress) {
    auto* item = menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag)) : nullptr;
    if (!item) return;
    item->setCallback([action = std::move(action)](engine::Ref*) {
        // Calling an empty std::function throws, so a button given no action must do nothing
        // instead.
        if (action) action();
    });
    if (!additivePress) return;
    if (auto* pressed = dynamic_cast<engine::Sprite*>(item->getSelectedImage()))
        pressed->setBlendFunc(engine::kAdditive);
}

} // namespace

void ModalPrompt::configure(engine::Node* panel, const char* messageKey, const char* confirmLabelKey,
                            std::function<void()> onConfirm, std::function<void()> onClose) {
    engine::Node* menu = panel->getChildByTag(kMenuTag);
    bind(menu, kCloseTag, std::move(onClose), true);
    bind(menu, kConfirmTag, std::move(onConfirm), false);

    if (auto* message = dynamic_cast<engine::Label*>(panel->getChildByTag(kMessageTag))) {
        message->setAlignment(engine::TextHAlignment::Center);
        // A panel 500 wide wraps the text at 400; without the panel the label keeps its own line
        // width.
        if (engine::Node* back = panel->getChildByTag(kPanelTag))
            message->setMaxLineWidth(kMessageWidth * back->getBoundingBox().size.width);
        message->setString(LocalizedString(messageKey));
    }
    if (auto* label = dynamic_cast<engine::Label*>(panel->getChildByTag(kConfirmLabelTag)))
        label->setString(LocalizedString(confirmLabelKey));
}

void ModalPrompt::addVeilAndPanel(engine::Node* layer, engine::Node* panel) {
    if (engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0))) {
        layer->addChild(veil, 0);
        veil->runAction(engine::FadeTo::create(kVeilSeconds, kVeilOpacity));
    }
    // A null panel still leaves the layer with its veil.
    if (!panel) return;
    panel->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    layer->addChild(panel, 1, kContentTag);
}

bool ModalPrompt::addToRunningScene(engine::Node* layer) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    scene->addChild(layer, kSceneZ);
    return true;
}
