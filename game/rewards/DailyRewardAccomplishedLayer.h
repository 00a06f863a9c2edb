#pragma once
// The daily-prize screen of a completed BONUS word (the play scene adds it at z 5). Closing
// it (a tap or the back key) hands the prize out, so the same word's prize is not offered
// again, leaves the scene and tells the delegate once. Game thread only.
#include "core/ui/AndroidBackButtonDelegate.h"
#include "core/ui/SwallowTouchesLayer.h"

class DailyRewardAccomplishedDelegate;

class DailyRewardAccomplishedLayer : public SwallowTouchesLayer, public AndroidBackButtonDelegate {
public:
    DailyRewardAccomplishedLayer() = default;
    static DailyRewardAccomplishedLayer* create(); // autoreleased; the plain constructor and init
    bool init();

    void setDelegate(DailyRewardAccomplishedDelegate* delegate) { _delegate = delegate; }
    void close();
    void didTapAndroidBackButton() override { close(); }

private:
    DailyRewardAccomplishedDelegate* _delegate = nullptr; // the play scene, which owns this layer
    bool _closed = false;
};
