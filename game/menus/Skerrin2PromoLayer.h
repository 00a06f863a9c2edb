#pragma once
// The sequel's promotion: a full-screen pop-up with a large banner that opens the sequel's store
// page and a close button. At most one per run of the app, never again once the banner has been
// tapped (the stored "Skerrin2PromoBannerGlobal"), and never while the sequel is installed; the
// whole promotion is switched by GameManager::canShowSkerrin2Ads(). The banner is built when the
// layer enters the scene and stays until the close button or the back key removes it.
//
// The sequel's application id, store link and promotion page come from the parameter table
// ("Skerrin2Promo": "AppId", "StoreURL", "PageURL"). Links and probes go out only when they pass
// the game's request rule (RequestUrl). Game thread only; the probe's reply arrives there too.
#include <string>

#include "core/ui/AndroidBackButtonDelegate.h"
#include "engine/scene/Layer.h"

class Skerrin2PromoLayer : public engine::Layer, public AndroidBackButtonDelegate {
public:
    static constexpr const char* kTappedKey = "Skerrin2PromoBannerGlobal";
    static constexpr const char* kBannerFile = "skerrin2Banner.jpg";
    static constexpr int kBlockerZ = 0;
    static constexpr int kVeilZ = 1;
    static constexpr int kMenuZ = 2;
    static constexpr int kMenuTag = 1;
    static constexpr int kBannerTag = 1; // in the menu
    static constexpr int kCloseTag = 2;  // in the menu

    static Skerrin2PromoLayer* create(); // autoreleased
    bool init();
    void onEnter() override; // builds the banner

    // The switch, the stored tap, this run's banner and the installed sequel all allow it.
    static bool mustShowBanner();
    // Stores the tap, reports it and opens the store link; the banner stays.
    void didTapBannerItem();
    // Reports the close and removes the layer; the close button does the same.
    void didTapAndroidBackButton() override;
    // Asks for the promotion page; a reply with status 200 sets urlExists().
    static void checkURL();

    // The store link, opened when it passes the request rule.
    static void openStoreLink();
    static std::string getAppId();
    static std::string getStoreURL();
    static std::string getPageURL();

    static bool alreadyShown();
    static bool urlExists();
    // For the tests: the switch that the profile answers false to, forced on or off.
    static void setForcedOn(bool on);

protected:
    Skerrin2PromoLayer() = default;
};
