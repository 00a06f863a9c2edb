#pragma once
// A player's photo on a score entry. The picture is chosen when the node enters the scene: the
// cached picture of the entry's player id when there is one; else, for a game-services entry, a
// spinner while the photo is fetched; else "facebookDefaultPhoto.png". Centred on the node and,
// for a size above 0, scaled to size x size points. Game thread only.
#include <string>

#include "engine/scene/Node.h"
#include "online/UserScore.h"

namespace engine {
class Sprite;
}

class UserPhotoNode : public engine::Node {
public:
    static constexpr int kPictureTag = 1;

    static UserPhotoNode* create(const UserScore& score, float size); // autoreleased
    void onEnter() override;

    // The photos known by player id (sprite frame names); set when game services deliver one.
    static void setCachedPicture(const std::string& playerId, const std::string& frameName);
    static void clearCachedPictures();

    UserScoreType getScoreType() const { return _type; }
    const std::string& getPlayerId() const { return _playerId; }
    float getSize() const { return _size; }
    // The frame shown: the cached photo, "spinner" or "facebookDefaultPhoto.png"; "" before entering.
    const std::string& getPictureName() const { return _picture; }

private:
    UserPhotoNode() = default;
    bool init(const UserScore& score, float size);

    UserScoreType _type = UserScoreType::Local;
    std::string _playerId;
    float _size = 0.0f;
    std::string _picture;
};
