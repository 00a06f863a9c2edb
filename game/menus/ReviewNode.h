#pragma once
// The review prompt's panel ("Review.ccbi", tags as in ModalPrompt.h): the message, the rate
// button and the close button. Either button removes the whole prompt (the panel's parent).
// Game thread only.
#include "engine/scene/Node.h"

class ReviewNode : public engine::Node {
public:
    static ReviewNode* create(); // autoreleased; null when the layout cannot be read
    bool init();                 // reads the layout and configures the panel

    void configure();
    // "buttonOpen.ogg"; the version counts as rated and the store's dialog opens.
    void didTapRateItem();
    // "buttonClose.ogg"; the count starts again from 0.
    void didTapCloseItem();

protected:
    ReviewNode() = default;

private:
    void removePrompt();
};
