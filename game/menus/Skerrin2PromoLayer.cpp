#include "menus/Skerrin2PromoLayer.h"

#include <algorithm>
#include <new>

#include "bridge/NativeUtils.h"
#include "core/profile/GameManager.h"
#include "core/profile/ParamManager.h"
#include "core/profile/SDCloudUserDefaults.h"
#include "core/services/GAHelper.h"
#include "core/services/InternetConnectionChecker.h"
#include "core/services/RequestUrl.h"
#include "core/text/LocalizedString.h"
#include "core/ui/SpriteOrEmpty.h"
#include "core/ui/SwallowTouchesLayer.h"
#include "engine/Director.h"
#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// Class-wide for the run of the app; a director reset stands for a new run.
struct State {
    bool alreadyShown = false;
    bool urlExists = false;
    int forced = -1; // -1: the profile's switch; 0 off, 1 on
};

State& state() {
    static State instance;
    static const bool hooked = [] {
        engine::Director::getInstance()->addCacheHooks("skerrin2Promo", nullptr, [] { state() = State(); });
        return true;
    }();
    (void)hooked;
    return instance;
}

std::string setting(const char* key) {
    const engine::Value& promo = ParamManager::getInstance()->getValueForKey("Skerrin2Promo");
    if (promo.getType() != engine::Value::Type::Map) return {};
    const engine::ValueMap& map = promo.asValueMap();
    const auto it = map.find(key);
    return it != map.end() && it->second.getType() == engine::Value::Type::String ? it->second.asString()
                                                                                  : std::string();
}

bool switchedOn() {
    const int forced = state().forced;
    return forced < 0 ? GameManager::getInstance()->canShowSkerrin2Ads() : forced == 1;
}

} // namespace

Skerrin2PromoLayer* Skerrin2PromoLayer::create() {
    return engine::createRef(new (std::nothrow) Skerrin2PromoLayer());
}

bool Skerrin2PromoLayer::init() {
    return engine::Layer::init();
}

std::string Skerrin2PromoLayer::getAppId() {
    return setting("AppId");
}
std::string Skerrin2PromoLayer::getStoreURL() {
    return setting("StoreURL");
}
std::string Skerrin2PromoLayer::getPageURL() {
    return setting("PageURL");
}
bool Skerrin2PromoLayer::alreadyShown() {
    return state().alreadyShown;
}
bool Skerrin2PromoLayer::urlExists() {
    return state().urlExists;
}
void Skerrin2PromoLayer::setForcedOn(bool on) {
    state().forced = on ? 1 : 0;
}

bool Skerrin2PromoLayer::mustShowBanner() {
    return switchedOn() && !SDCloudUserDefaults::getBoolForKey(kTappedKey) && !state().alreadyShown &&
           !NativeUtils::isAppInstalled(getAppId().c_str());
}

void Skerrin2PromoLayer::onEnter() {
    engine::Layer::onEnter();
    const engine::Size size = getContentSize();

    if (SwallowTouchesLayer* blocker = SwallowTouchesLayer::create()) addChild(blocker, kBlockerZ);
    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    addChild(veil, kVeilZ);
    veil->runAction(engine::FadeTo::create(1.5f, 160));

    engine::Sprite* banner = engine::Sprite::create(kBannerFile);
    engine::Sprite* bannerPressed = engine::Sprite::create(kBannerFile);
    if (!banner) banner = engine::Sprite::create();
    if (!bannerPressed) bannerPressed = engine::Sprite::create();
    engine::MenuItemSprite* bannerItem = engine::MenuItemSprite::create(banner, bannerPressed, nullptr);
    if (engine::Label* caption = engine::Label::createWithBitmapFont(
            "fontMedium.fnt", LocalizedString("MENU_SKERRIN2_AVAILABLE"), engine::TextHAlignment::Center)) {
        const engine::Size b = bannerItem->getContentSize();
        caption->setPosition(0.5f * b.width, 0.085f * b.height);
        caption->setScale(0.8f);
        bannerItem->addChild(caption);
    }

    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("form.plist");
    engine::Sprite* closePressed = spriteOrEmpty("formCloseIcon.png");
    closePressed->setColor(engine::Color3B(200, 200, 200));
    engine::MenuItemSprite* closeItem =
        engine::MenuItemSprite::create(spriteOrEmpty("formCloseIcon.png"), closePressed, nullptr);

    engine::Menu* menu = engine::Menu::create();
    menu->addChild(bannerItem, 0, kBannerTag);
    menu->addChild(closeItem, 2, kCloseTag);
    addChild(menu, kMenuZ, kMenuTag);
    closeItem->setCallback([this](engine::Ref*) { didTapAndroidBackButton(); });

    const engine::Size b = bannerItem->getContentSize();
    if (b.width > 0.0f && b.height > 0.0f)
        bannerItem->setScale(0.85f * std::min(size.width / b.width, size.height / b.height));
    bannerItem->setCallback([this](engine::Ref*) { didTapBannerItem(); });
    bannerItem->setPosition(0.5f * size.width, 0.5f * size.height);
    const engine::Size box = bannerItem->getBoundingBox().size;
    closeItem->setPosition(bannerItem->getPosition() + engine::Vec2(0.5f * box.width, 0.5f * box.height));

    menu->setScale(0.0f);
    menu->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1.0f)));

    GAHelper::addDesignEvent("Skerrin2Banner:Open");
    state().alreadyShown = true;
}

void Skerrin2PromoLayer::didTapBannerItem() {
    SDCloudUserDefaults::setBoolForKey(true, kTappedKey);
    GAHelper::addDesignEvent("Skerrin2Banner:Click");
    openStoreLink();
}

void Skerrin2PromoLayer::didTapAndroidBackButton() {
    GAHelper::addDesignEvent("Skerrin2Banner:Close");
    removeFromParent(true);
}

void Skerrin2PromoLayer::openStoreLink() {
    const std::string link = getStoreURL();
    if (RequestUrl::allowOrLog(link, "Skerrin2PromoLayer: store link"))
        InternetConnectionChecker::openURL(link);
}

void Skerrin2PromoLayer::checkURL() {
    const std::string url = getPageURL();
    if (!RequestUrl::allowOrLog(url, "Skerrin2PromoLayer: promotion page")) return;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setLogUrl(RequestUrl::forLog(url));
    request->setRequestType(engine::HttpRequest::Type::Get);
    request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse* response) {
        if (response && response->isSucceeded() && response->getStatusCode() == 200) state().urlExists = true;
    });
    engine::HttpClient::getInstance()->send(request);
}
