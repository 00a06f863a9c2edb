#pragma once
// The own leaderboard's ranking panel, as the game-over screen holds it: an empty panel of the
// given width and the height of the screen's forms. It shows no rows and talks to no service
// yet. Game thread only.
#include <string>

#include "engine/scene/Node.h"

class LeaderboardForm : public engine::Node {
public:
    // Autoreleased. A width above 0 is the panel's width; the title names the screen showing it.
    static LeaderboardForm* create(const std::string& title, float width);

    const std::string& getTitle() const { return _title; }

protected:
    LeaderboardForm() = default;
    bool init(const std::string& title, float width);

private:
    std::string _title;
};
