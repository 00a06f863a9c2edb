#pragma once
// A menu button for the game services. Signed out it invites the player to sign in and shows
// the one-time reward for it ("GameCenterReward" of the parameter table); signed in it opens the
// platform's leaderboards, or its achievements once mustShowAchievements() was called. The
// first sign-in change that finds the player signed in while an item exists pays the reward
// into the profile, once per profile. Game thread only.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/MenuItemSprite.h"

namespace engine {
class EventListener;
class Label;
class Sprite;
} // namespace engine

class GCMenuItem : public engine::MenuItemSprite {
public:
    static constexpr int kLabelTag = 11;
    static constexpr int kLabelRewardTag = 12;
    static constexpr int kCoinSpriteTag = 13;

    static GCMenuItem* createFrom(const std::string& name); // autoreleased; null without its images
    bool configure(const std::string& name);
    ~GCMenuItem() override;

    void didTapItem();
    // A sign-in change: pays the reward when signed in and not paid yet, then shows the state.
    void gameCenterDidChangeState();
    void updateSprites();
    void mustShowAchievements() { _showAchievements = true; }

    engine::Label* getLabel() const;
    engine::Label* getLabelReward() const;
    engine::Sprite* getCoinSprite() const;
    const std::string& getName() const { return _name; }

private:
    GCMenuItem() = default;

    std::string _name;
    bool _showAchievements = false;
    engine::RefPtr<engine::EventListener> _stateListener;
};
