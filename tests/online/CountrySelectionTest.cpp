// The country picker: the fixed list, the grid of flags four to a line, a missing image left
// out, and a tapped flag becoming the player's country.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/profile/SDCloudUserDefaults.h"
#include "core/text/LocalizedString.h"
#include "core/ui/ScrollLayer.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/CountrySelectionForm.h"
#include "online/CountrySelectionLayer.h"
#include "online/LeaderboardScreensSupport.h"

namespace {

// Opens the picker in its pop-up and reads the grid back as lines of country codes, since each
// flag item carries its code as its name. The fixed list decides which flags are tried and in what
// order, and the grid is compared with it. A tap passes the code on to the manager, which keeps
// and stores the player's country, and the form's code label and current flag follow from there.
class CountrySelectionTest : public LeaderboardScreenTest {
protected:
    // The pop-up must hold the form and nothing else. Any other number of children, or a child of
    // another type, gives nullptr, which the tests assert against.
    CountrySelectionForm* openPicker() {
        auto* popUp = engine::createRef(new CountrySelectionLayer());
        EXPECT_NE(popUp, nullptr);
        if (!popUp) return nullptr;
        scene()->addChild(popUp);
        step();
        return popUp->getChildrenCount() == 1
                   ? dynamic_cast<CountrySelectionForm*>(popUp->getChildren().at(0))
                   : nullptr;
    }
    // The codes of each line of the grid, in order.
    static std::vector<std::vector<std::string>> lines(const CountrySelectionForm* form) {
        std::vector<std::vector<std::string>> out;
        for (engine::Node* line : form->getScrollLayer()->getChildrenInScroll()) {
            // A line gets its entry before its items are read, so a line without flags still
            // appears, as an empty vector.
            out.emplace_back();
            for (engine::Node* item : line->getChildren())
                out.back().push_back(item->getName());
        }
        return out;
    }
    static engine::MenuItemSprite* itemOf(const CountrySelectionForm* form, const std::string& code) {
        for (engine::Node* line : form->getScrollLayer()->getChildrenInScroll())
            for (engine::Node* item : line->getChildren())
                if (item->getName() == code) return dynamic_cast<engine::MenuItemSprite*>(item);
        return nullptr;
    }
    // A missing flag sprite gives a text that no file name matches, so the comparison fails
    // instead of the lookup.
    static std::string currentFlag(const CountrySelectionForm* form) {
        auto* flag = dynamic_cast<engine::Sprite*>(form->getChildByTag(CountrySelectionForm::kFlagTag));
        return flag ? flag->getFrameName() : "<none>";
    }
};

TEST_F(CountrySelectionTest, TheListHoldsEachOf244CodesOnceInTheGridsOrder) {
    const std::vector<std::string> codes = CountrySelectionForm::getCountryCodes();
    ASSERT_EQ(codes.size(), 244u);
    // A set drops duplicates, so an equal size proves that each code occurs once.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), 244u);
    EXPECT_EQ(std::vector<std::string>(codes.begin(), codes.begin() + 4),
              (std::vector<std::string>{"US", "CA", "RU", "GB"}));
    EXPECT_EQ(codes[23], "PL");
    EXPECT_EQ(codes[24], "AD");
    // The first 24 codes, up to PL at index 23, have an order of their own. The 220 from AD
    // onwards are alphabetical.
    EXPECT_TRUE(std::is_sorted(codes.begin() + 24, codes.end()));
    EXPECT_EQ(codes.back(), "ZW");
    // Named one by one because the size and order checks would not notice if one of them were
    // swapped for another code that fits the same place.
    for (const char* code : {"AN", "CT", "EU", "IC"})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

TEST_F(CountrySelectionTest, EveryFlagOnFullLinesOfFourAndAnEmptyLastLine) {
    manager()->updateMyCountry("ES");
    CountrySelectionForm* form = openPicker();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form, CountrySelectionForm::kTitleTag), LocalizedString("LEADERBOARD_COUNTRIES"));
    const auto grid = lines(form);
    // 244 codes fill 61 lines of four exactly, and one more line is begun after the last full one,
    // which makes 62 with the last one empty.
    ASSERT_EQ(grid.size(), 62u);
    for (size_t i = 0; i < 61; ++i)
        EXPECT_EQ(grid[i].size(), 4u) << "line " << i;
    EXPECT_TRUE(grid[61].empty());
    EXPECT_EQ(grid[0], (std::vector<std::string>{"US", "CA", "RU", "GB"}));
    EXPECT_EQ(grid[60], (std::vector<std::string>{"YT", "ZA", "ZM", "ZW"}));

    // Sized on the sample flag: the four columns span the list exactly, a flag height apart.
    ScrollLayer* list = form->getScrollLayer();
    engine::Sprite* sample = engine::Sprite::create(CountrySelectionForm::kSampleFlag);
    ASSERT_NE(sample, nullptr);
    const engine::Size flag = sample->getContentSize();
    const float width = list->getScrollSize().width;
    // The distance between the centres of two neighbouring flags: the free width shared among
    // three gaps, plus one flag. For a list 460 wide and flags of 100 the gap is 20 and the
    // spacing 120, which puts the centres at -180, -60, 60 and 180 around the middle of the line.
    const float spacing = (width - 4 * flag.width) / 3 + flag.width;
    const engine::Node* first = list->getChildrenInScroll().at(0);
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(first->getChildren().at(c)->getPositionX(), -1.5f * spacing + c * spacing);
    // Adds the line's own position to get list coordinates. With the numbers above and the line at
    // 230, the left edge is 230 - 180 - 50 = 0 and the right edge 230 + 180 + 50 = 460.
    EXPECT_FLOAT_EQ(first->getPositionX() + first->getChildren().at(0)->getPositionX() - flag.width / 2,
                    0.0f);
    EXPECT_FLOAT_EQ(first->getPositionX() + first->getChildren().at(3)->getPositionX() + flag.width / 2,
                    width);
    EXPECT_FLOAT_EQ(list->getScrollPadding(), flag.height);
    EXPECT_FLOAT_EQ(list->getScrollMargin().y, 0.55f * flag.height);
    auto* pressed = dynamic_cast<engine::Sprite*>(itemOf(form, "JP")->getSelectedImage());
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->getBlendFunc(), engine::kAdditive);
    EXPECT_TRUE(capture("country-selection"));
}

TEST_F(CountrySelectionTest, AMissingImageIsLeftOutAndTheGridClosesUp) {
    // The flags folder again without Canada's.
    const std::string folder = tempDir() + "/flags";
    std::filesystem::create_directories(folder);
    auto* files = engine::FileUtils::getInstance();
    // The copies are made while the old search paths still apply, since fullPathFor() needs them
    // to find the originals.
    for (const std::string& code : CountrySelectionForm::getCountryCodes())
        if (code != "CA")
            std::filesystem::copy_file(files->fullPathFor(code + ".png"), folder + "/" + code + ".png");
    // The fallback image has to be copied as well, because the folder it is found in leaves the
    // search paths below.
    std::filesystem::copy_file(files->fullPathFor(LeaderboardManager::kUnknownFlag),
                               folder + "/" + LeaderboardManager::kUnknownFlag);
    std::vector<std::string> paths = files->getSearchPaths();
    // Adding the new folder in front would not be enough: CA.png would still be found in the old
    // one, so that path is taken out.
    paths.erase(std::remove(paths.begin(), paths.end(), "sprites/flags"), paths.end());
    paths.insert(paths.begin(), folder);
    files->setSearchPaths(paths);
    ASSERT_FALSE(files->exists("CA.png"));

    CountrySelectionForm* form = openPicker();
    ASSERT_NE(form, nullptr);
    const auto grid = lines(form);
    ASSERT_EQ(grid.size(), 61u) << "243 flags: 60 full lines and a last one of three";
    // The later codes each move up one place, so AU joins the first line and FR, second on its
    // line in the full grid, now begins it.
    EXPECT_EQ(grid[0], (std::vector<std::string>{"US", "RU", "GB", "AU"}));
    EXPECT_EQ(grid[1].front(), "FR");
    EXPECT_EQ(grid[60], (std::vector<std::string>{"ZA", "ZM", "ZW"}));
}

TEST_F(CountrySelectionTest, ATappedFlagBecomesThePlayersCountryAtOnce) {
    CountrySelectionForm* form = openPicker();
    ASSERT_NE(form, nullptr);
    engine::MenuItemSprite* france = itemOf(form, "FR");
    ASSERT_NE(france, nullptr);
    const size_t sounds = engine::AudioEngine::getLog().size();
    tapOn(france);
    // The choice must reach three places: the player in memory, the stored key and the data
    // waiting to be sent.
    EXPECT_EQ(manager()->myPlayer().countryCode, "FR");
    EXPECT_EQ(SDCloudUserDefaults::getStringForKey(LeaderboardManager::kMyPlayerCountryCodeKey), "FR");
    EXPECT_TRUE(manager()->pendingPlayerData()) << "sent after the next login";
    // The label and the flag have changed without the test calling refresh(), so the form updates
    // itself after a tap.
    EXPECT_EQ(text(form, CountrySelectionForm::kCodeTag), "FR");
    EXPECT_EQ(currentFlag(form), "FR.png");
    // Asserted before the last entry is read, as that entry would otherwise belong to an earlier
    // sound or not exist.
    ASSERT_GT(engine::AudioEngine::getLog().size(), sounds);
    EXPECT_EQ(engine::AudioEngine::getLog().back().file, CountrySelectionForm::kChooseSound);
    EXPECT_NE(form->getParent()->getParent(), nullptr) << "a tap on a flag leaves the picker open";
}

// The code is upper-cased only to find the image, so "fr" leads to FR.png while the label keeps
// the stored spelling.
TEST_F(CountrySelectionTest, ALowerCaseCodeShowsAsStoredWithTheUpperCasedFlag) {
    manager()->updateMyCountry("fr");
    CountrySelectionForm* form = openPicker();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(text(form, CountrySelectionForm::kCodeTag), "fr");
    EXPECT_EQ(currentFlag(form), "FR.png");
    manager()->updateMyCountry("xyz");
    // The country was changed through the manager while the form was open, so the form is told to
    // read it again. No flag exists for xyz, which brings up the fallback image, but the label
    // still shows the code.
    form->refresh();
    EXPECT_EQ(text(form, CountrySelectionForm::kCodeTag), "xyz");
    EXPECT_EQ(currentFlag(form), LeaderboardManager::kUnknownFlag);
}

} // namespace
