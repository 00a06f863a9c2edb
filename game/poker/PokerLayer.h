#pragma once
// The end-of-run poker screen, over the blurred run (the play scene adds it at z 5, tag 10).
// It takes the chips the run brought and, when the player closes it (a tap or the back key),
// tells its delegate once. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class PokerLayerDelegate;

class PokerLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    // Autoreleased; preloads the poker textures first.
    static PokerLayer* create(int chips);
    // Unloads the poker screen's sheet and texture.
    static void removeTextures();

    void setDelegate(PokerLayerDelegate* delegate) { _delegate = delegate; }
    int getChips() const { return _chips; }
    // Leaves the scene and tells the delegate; a second call does nothing.
    void close();
    void didTapAndroidBackButton() override { close(); }

protected:
    PokerLayer() = default;
    bool init(int chips);

private:
    PokerLayerDelegate* _delegate = nullptr; // the play scene, which owns this layer
    int _chips = 0;
    bool _closed = false;
};
