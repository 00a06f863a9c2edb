#pragma once
// What the currency header reports: taps on its rank and multiplier panels. The header never
// owns its delegate.
class HeaderLayerDelegate {
public:
    virtual ~HeaderLayerDelegate() = default;

    virtual void didTapMissionsButton() = 0;   // the rank panel
    virtual void didTapMultiplierButton() = 0; // the multiplier panel
};
