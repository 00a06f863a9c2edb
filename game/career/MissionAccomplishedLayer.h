#pragma once
// The end-of-run mission and rank-up screen (the play scene adds it at z 5). When the player
// closes it (a tap, the close button or the back key) it leaves and tells its delegate once.
// Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class MissionAccomplishedLayerDelegate;

class MissionAccomplishedLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    MissionAccomplishedLayer() = default;
    static MissionAccomplishedLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void setDelegate(MissionAccomplishedLayerDelegate* delegate) { _delegate = delegate; }
    void didTapCloseItem();
    void didTapAndroidBackButton() override { didTapCloseItem(); }

private:
    MissionAccomplishedLayerDelegate* _delegate = nullptr; // the play scene, which owns this layer
    bool _closed = false;
};
