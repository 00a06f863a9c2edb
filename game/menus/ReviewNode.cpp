/*
 * Wires the rating panel's two buttons to RateManager: rating marks the version as rated and asks
 * for the store's dialog, closing restarts the count, and both then take the prompt down.
 */
#include "menus/ReviewNode.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/ui/LayoutReaderHelper.h"
#include "menus/ModalPrompt.h"
#include "menus/RateManager.h"

ReviewNode* ReviewNode::create() {
    return engine::createRef(new (std::nothrow) ReviewNode());
}

bool ReviewNode::init() {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile("Review.ccbi", this)) return false;
    configure();
    return true;
}

void ReviewNode::configure() {
    ModalPrompt::configure(
        this, "MENU_RATE_MESSAGE", "MENU_RATE_BUTTON", [this] { didTapRateItem(); },
        [this] { didTapCloseItem(); });
}

void ReviewNode::didTapRateItem() {
    SoundManager::playEffect("buttonOpen.ogg");
    RateManager::getInstance()->openRateDialog();
    removePrompt();
}

void ReviewNode::didTapCloseItem() {
    SoundManager::playEffect("buttonClose.ogg");
    RateManager::getInstance()->resetRateItEventCount();
    removePrompt();
}

// Callers do this last: removing the parent takes this panel along, and the panel may not outlive
// it.
void ReviewNode::removePrompt() {
    if (engine::Node* prompt = getParent()) prompt->removeFromParent();
}
