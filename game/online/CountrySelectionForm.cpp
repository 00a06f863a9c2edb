#include "online/CountrySelectionForm.h"

#include <new>

#include "core/media/SoundManager.h"
#include "core/text/LocalizedString.h"
#include "core/ui/LayoutReaderHelper.h"
#include "core/ui/ScrollLayer.h"
#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "online/CountryCodes.h"
#include "online/LeaderboardManager.h"
#include "online/LeaderboardNodes.h"

namespace {
// A flag's picture, or null (and no log line) when the code has no image.
engine::Sprite* flagPicture(const std::string& file) {
    return engine::FileUtils::getInstance()->exists(file) ? engine::Sprite::create(file) : nullptr;
}
} // namespace

CountrySelectionForm* CountrySelectionForm::create() {
    return engine::createRef(new (std::nothrow) CountrySelectionForm(), [](CountrySelectionForm* form) {
        if (!form->engine::Node::init() || !LayoutReaderHelper::readNodeFromFile(kLayoutFile, form))
            return false;
        form->configure();
        return true;
    });
}

std::vector<std::string> CountrySelectionForm::getCountryCodes() {
    return std::vector<std::string>(std::begin(CountryCodes::kCodes), std::end(CountryCodes::kCodes));
}

void CountrySelectionForm::configure() {
    LeaderboardNodes::setText(this, kTitleTag, LocalizedString("LEADERBOARD_COUNTRIES"));
    buildGrid();
    refresh();
}

void CountrySelectionForm::buildGrid() {
    engine::Node* placeholder = getChildByTag(kScrollLayerTag);
    if (!placeholder) return;
    engine::Size flag;
    if (engine::Sprite* sample = flagPicture(kSampleFlag)) flag = sample->getContentSize();
    ScrollLayer* list = LeaderboardNodes::replaceWithList(this, kScrollLayerTag,
                                                          placeholder->getContentSize().width, flag.height);
    if (!list) return;

    // Four flags span the list's width, the outer ones on its edges.
    const float spacing = (list->getScrollSize().width - kColumns * flag.width) / (kColumns - 1) + flag.width;
    std::vector<engine::Menu*> lines{engine::Menu::create()};
    int column = 0;
    for (const std::string& code : getCountryCodes()) {
        const std::string file = code + ".png";
        engine::Sprite* normal = flagPicture(file);
        engine::Sprite* selected = normal ? engine::Sprite::create(file) : nullptr;
        if (!normal || !selected) continue;
        selected->setBlendFunc(engine::kAdditive);
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            normal, selected, [this](engine::Ref* sender) { didTapCountryItem(sender); });
        if (!item) continue;
        item->setName(code);
        item->setPosition(-1.5f * spacing + column * spacing, 0.0f);
        if (lines.back()) lines.back()->addChild(item);
        if (++column == kColumns) {
            column = 0;
            lines.push_back(engine::Menu::create());
        }
    }
    for (engine::Menu* line : lines)
        if (line) list->addChildMenuInScroll(line, 0, -1, false);
}

void CountrySelectionForm::didTapCountryItem(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) return;
    LeaderboardManager::getInstance()->updateMyCountry(item->getName());
    SoundManager::playEffect(kChooseSound);
    refresh();
}

void CountrySelectionForm::refresh() {
    const LeaderboardPlayer me = LeaderboardManager::getInstance()->myPlayer();
    LeaderboardNodes::setText(this, kCodeTag, me.countryCode);
    if (engine::Node* placeholder = getChildByTag(kFlagTag))
        LeaderboardNodes::replaceWithFlag(this, kFlagTag, me.countryCode, placeholder->getScale());
}

engine::Label* CountrySelectionForm::getTitle() const {
    return LeaderboardNodes::labelOf(this, kTitleTag);
}
ScrollLayer* CountrySelectionForm::getScrollLayer() const {
    return dynamic_cast<ScrollLayer*>(getChildByTag(kScrollLayerTag));
}
