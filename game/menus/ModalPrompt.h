#pragma once
// What the two modal prompts (the review and the quit prompt) share: a panel read from a layout
// with a message, a confirm button and a close button, laid over a black veil on a full-screen
// touch blocker at the top of the running scene. Game thread only.
//
// Tags of the panel's layout:
//   1 the message label            4 the confirm button (in the menu, tag 3)
//   2 the confirm button's label   5 the close button (in the menu, tag 3)
//   3 the menu of the two buttons  6 the panel behind the text (its width bounds the message)
#include <functional>

namespace engine {
class Node;
}

class ModalPrompt {
public:
    static constexpr int kMessageTag = 1;
    static constexpr int kConfirmLabelTag = 2;
    static constexpr int kMenuTag = 3;
    static constexpr int kConfirmTag = 4;
    static constexpr int kCloseTag = 5;
    static constexpr int kPanelTag = 6;
    static constexpr int kContentTag = 1; // the panel in its layer
    static constexpr int kSceneZ = 999999;
    static constexpr float kVeilSeconds = 1.0f;
    static constexpr unsigned char kVeilOpacity = 128;
    static constexpr float kMessageWidth = 0.8f; // of the panel's width

    // Binds the two buttons, draws the close button's pressed image additively and sets the
    // texts: the message centred and wrapped at 0.8 x the panel's width. A tag the layout
    // lacks is skipped.
    static void configure(engine::Node* panel, const char* messageKey, const char* confirmLabelKey,
                          std::function<void()> onConfirm, std::function<void()> onClose);
    // The black veil (z 0) fading to 128 over 1 s, then the panel (z 1, tag 1) in the middle.
    static void addVeilAndPanel(engine::Node* layer, engine::Node* panel);
    // Adds the layer to the running scene at z 999999; false when no scene runs.
    static bool addToRunningScene(engine::Node* layer);

    ModalPrompt() = delete;
};
