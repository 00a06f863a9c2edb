/*
 * Loads the prize table's layout and fills it with a title and a vertical scroll holding one row
 * per winning kind. create runs init, the layout read and configure in that order, because
 * configure finds its nodes by the tags the layout brings.
 */
#include "poker/PokerPrize.h"

#include <new>

#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/ScrollLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "poker/PokerPrizeRow.h"

PokerPrize* PokerPrize::create(bool showRevival) {
    return engine::createRef(new (std::nothrow) PokerPrize(), [showRevival](PokerPrize* p) {
        if (!p->init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, p)) return false;
        p->configure(showRevival);
        return true;
    });
}

void PokerPrize::configure(bool showRevival) {
    if (auto* title = dynamic_cast<engine::Label*>(getChildByTag(kTitleTag)))
        title->setString(LocalizedString("POKER_PRIZES"));
    for (int tag : {4, 5})
        if (auto* sprite = dynamic_cast<engine::Sprite*>(getChildByTag(tag)))
            sprite->setBlendFunc(engine::kAlphaPremultiplied);
    engine::Node* list = getChildByTag(kListTag);
    if (!list) return;
    ScrollLayer* scroll = engine::createRef(new (std::nothrow) ScrollLayer());
    if (!scroll) return;
    scroll->setPosition(engine::Vec2::ZERO);
    scroll->setScrollSize(list->getContentSize());
    scroll->setIsVerticalScroll(true);
    list->addChild(scroll, 1, kScrollTag);
    float rowHeight = 0.0f;
    // Kinds run from 9 down to 1, so the royal flush is added first and one pair last; a row that
    // cannot be created is left out.
    for (int kind = 9; kind >= 1; --kind)
        if (PokerPrizeRow* row = PokerPrizeRow::create(static_cast<PokerCardHandType>(kind), showRevival)) {
            if (rowHeight == 0.0f) rowHeight = row->getContentSize().height;
            scroll->addChildInScroll(row);
        }
    scroll->setScrollPadding(rowHeight);
    // With a list 600 wide and rows 100 high the margin is (300, 55).
    scroll->setScrollMargin(engine::Vec2(0.5f * list->getContentSize().width, 0.55f * rowHeight));
    scroll->runScrollToIndex(9, true);
}
