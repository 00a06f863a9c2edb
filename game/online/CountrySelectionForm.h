#pragma once
// The content of the country picker, read from "CountrySelection.ccbi": the local player's
// current flag and country code, and a scrolling grid of the flags of a fixed list of 244
// countries, four to a line. A tapped flag becomes the player's country
// (LeaderboardManager::updateMyCountry). A code whose image is missing is left out and the grid
// closes up. Every flag is built when the form opens.
//
// Tags: title 2, list 3 (a placeholder giving its frame), current flag 4 (a placeholder),
// current code 5. Each line of the grid is a menu of up to four image items named by their
// codes. Game thread only.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Label;
class Ref;
} // namespace engine
class ScrollLayer;

class CountrySelectionForm : public engine::Node {
public:
    static constexpr const char* kLayoutFile = "CountrySelection.ccbi";
    static constexpr const char* kSampleFlag = "ES.png"; // its size is every flag's
    static constexpr const char* kChooseSound = "menu.ogg";
    static constexpr int kTitleTag = 2;
    static constexpr int kScrollLayerTag = 3;
    static constexpr int kFlagTag = 4;
    static constexpr int kCodeTag = 5;
    static constexpr int kColumns = 4;

    // Autoreleased; null when the layout cannot be read.
    static CountrySelectionForm* create();
    void configure();

    // The 244 codes in the order of the grid.
    static std::vector<std::string> getCountryCodes();
    void didTapCountryItem(engine::Ref* sender);
    // The player's current flag and code, as the manager holds them.
    void refresh();

    engine::Label* getTitle() const;
    ScrollLayer* getScrollLayer() const;

protected:
    CountrySelectionForm() = default;

private:
    void buildGrid();
};
