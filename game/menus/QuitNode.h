#pragma once
// The quit prompt's panel ("Quit.ccbi", tags as in ModalPrompt.h): the message, the quit button
// and the close button. Game thread only.
#include "engine/scene/Node.h"

class QuitNode : public engine::Node {
public:
    static QuitNode* create(); // autoreleased; null when the layout cannot be read
    bool init();               // reads the layout and configures the panel

    void configure();
    // Ends the application at once with status 0: nothing is played or animated first.
    void didTapQuitItem();
    // "buttonClose.ogg" and the prompt (the panel's parent) goes.
    void didTapCloseItem();

protected:
    QuitNode() = default;
};
