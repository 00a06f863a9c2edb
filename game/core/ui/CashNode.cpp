/*
 * Polls the profile's balance each frame and touches the children only when the number has
 * changed. init builds the children and the touch listener, then calls update once by hand; update
 * formats the balance and hands over to layOut, which also sets the content size. That content
 * size is the hit area for both touch callbacks, so drawing and tapping stay in step. A tap
 * travels from the listener through onTouchBegan and onTouchEnded to the delegate.
 */
#include "core/ui/CashNode.h"

#include <new>

#include "core/profile/GameManager.h"
#include "core/text/LocalizedString.h"
#include "core/text/NumberFormat.h"
#include "core/ui/CashNodeDelegate.h"
#include "core/ui/NodeVisibility.h"
#include "engine/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

const char* const kFont = "fontMedium.fnt";
constexpr float kLabelScale = 0.8f;
constexpr float kIconScale = 0.5f;
constexpr float kBackgroundScaleY = 2.0f;
const engine::Color3B kCoinsColor(255, 243, 47);
const engine::Color3B kSpecialCoinsColor(149, 203, 38);

// Falls back to a sprite without a picture, so init and layOut can use the result without a null
// test.
engine::Sprite* spriteOrEmpty(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create(); // the frame cache logged the name
}

engine::Label* makeLabel(const std::string& text, const engine::Vec2& anchor) {
    engine::Label* label = engine::Label::createWithBitmapFont(kFont, text);
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setScale(kLabelScale);
    label->enableShadow(engine::Color4B::BLACK, engine::Size(2.0f, -2.0f), 0);
    return label;
}

// The content size is unscaled, hence the factor; a missing label counts as zero width and takes
// no room.
float scaledWidth(const engine::Node* node) {
    return node ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

} // namespace

CashNode* CashNode::create(bool special) {
    return engine::createRef(new (std::nothrow) CashNode(), [&](CashNode* n) { return n->init(special); });
}

CashNode::~CashNode() {
    // The listener's callbacks capture a bare this, so it must leave the dispatcher before the
    // wallet is gone.
    if (_touchListener)
        engine::Director::getInstance()->getEventDispatcher()->removeListener(_touchListener.get());
}

bool CashNode::init(bool isSpecial) {
    if (!engine::Node::init()) return false;
    special = isSpecial;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    _background = spriteOrEmpty("formWalletBackground.png");
    _background->setScaleY(kBackgroundScaleY);
    addChild(_background, 0, kBackgroundTag);

    _icon = spriteOrEmpty(special ? "formSpecialCoin.png" : "formCoin.png");
    _icon->setScale(kIconScale);
    addChild(_icon, 0, kIconTag);

    _caption = makeLabel(LocalizedString("GAME_OVER_CASH"), engine::Vec2(0.0f, 0.5f));
    if (_caption) addChild(_caption, 0, kCaptionTag);
    // Starts empty, so the first formatted balance differs from it and update goes on to layOut.
    _amount = makeLabel("", engine::Vec2(1.0f, 0.5f));
    if (_amount) {
        _amount->setColor(special ? kSpecialCoinsColor : kCoinsColor);
        addChild(_amount, 1, kAmountTag);
    }

    _touchListener = engine::TouchListener::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    engine::Director::getInstance()->getEventDispatcher()->addListener(_touchListener.get(), this);

    update(0.0f); // the first frame already shows the balance
    scheduleUpdate();
    return true;
}

void CashNode::update(float /*dt*/) {
    const GameManager* profile = GameManager::getInstance();
    const int balance = special ? profile->_specialCoins : profile->_money;
    // The same number gives the same text: nothing to format or lay out.
    if (_shown && balance == _shownBalance) return;
    _shown = true;
    _shownBalance = balance;
    const std::string text = NumberFormat::formatInteger(balance);
    if (_amount) {
        if (text == _amount->getString()) return;
        _amount->setString(text);
    }
    layOut();
}

void CashNode::layOut() {
    const float icon = scaledWidth(_icon);
    const float amount = scaledWidth(_amount);
    const float caption = scaledWidth(_caption);
    // With I = 40, A = 100 and T = 60 the width is 220: the caption starts at 0, the number ends
    // at 220 and the icon is centred at 220 - 100 - 26 = 94, its right edge 6 short of the number.
    const float width = 1.5f * icon + amount + caption;
    const engine::Size& background = _background->getContentSize();
    setContentSize(engine::Size(width, background.height * _background->getScaleY()));

    _background->setNormalizedPosition(engine::Vec2(0.5f, 0.5f));
    // An empty sprite has no width to divide by, so its scale is left alone.
    if (background.width > 0.0f) _background->setScaleX((width + 2.0f * icon) / background.width);
    const engine::Vec2 centre = _background->getPosition();
    if (_caption) _caption->setPosition(centre.x - width / 2.0f, centre.y);
    const float amountX = centre.x + width / 2.0f;
    if (_amount) _amount->setPosition(amountX, centre.y);
    _icon->setPosition(amountX - amount - 0.65f * icon, centre.y);
}

bool CashNode::isTouchOnWallet(engine::Touch* touch) const {
    const engine::Vec2 p = convertTouchToNodeSpace(touch);
    return engine::Rect(engine::Vec2::ZERO, getContentSize()).containsPoint(p);
}

bool CashNode::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Refusing the touch here, rather than at its end, lets it pass on to whatever lies below when
    // there is no delegate.
    return delegate && touch && isNodeVisibleInTree(this) && isTouchOnWallet(touch);
}

void CashNode::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The finger must also lift on the wallet, so sliding off it abandons the tap.
    if (!delegate || !touch || !isTouchOnWallet(touch)) return;
    // The delegate may remove the wallet from its parent during the call; this reference keeps it
    // alive until the call returns.
    engine::RefPtr<engine::Node> hold(this);
    if (special)
        delegate->didTapSpecialCoinsCashNode(this);
    else
        delegate->didTapCoinsCashNode(this);
}
