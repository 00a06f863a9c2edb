#include "menus/QuitNode.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/ui/LayoutReaderHelper.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "menus/ModalPrompt.h"

QuitNode* QuitNode::create() {
    return engine::createRef(new (std::nothrow) QuitNode());
}

bool QuitNode::init() {
    if (!engine::Node::init()) return false;
    if (!LayoutReaderHelper::readNodeFromFile("Quit.ccbi", this)) return false;
    configure();
    return true;
}

void QuitNode::configure() {
    ModalPrompt::configure(
        this, "MENU_QUIT_MESSAGE", "MENU_QUIT_BUTTON_EXIT", [this] { didTapQuitItem(); },
        [this] { didTapCloseItem(); });
}

void QuitNode::didTapQuitItem() {
    // The application's one way out: the host ends the process after this frame through its
    // normal end; with no host hook it exits at once, so the settings land on the disk first.
    engine::SettingsStore::getInstance()->flush();
    engine::Application::getInstance()->quit(0);
}

void QuitNode::didTapCloseItem() {
    SoundManager::playEffect("buttonClose.ogg");
    if (engine::Node* prompt = getParent()) prompt->removeFromParent();
}
