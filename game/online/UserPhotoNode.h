#pragma once
// The photo of a score entry's player, centred on the node. Nothing is shown or asked for
// until the node enters the scene; then it shows the photo cached under the player id in the
// texture cache, or downloads it through the game-services manager with a spinner meanwhile
// (an entry of the game-services board with a player id), or shows "facebookDefaultPhoto.png".
// With a size above 0 the picture is scaled to size x size points. Game thread only.
#include <string>

#include "engine/scene/Node.h"
#include "online/GCManager.h"
#include "online/UserScore.h"

namespace engine {
class Sprite;
}

class UserPhotoNode : public engine::Node {
public:
    static constexpr int kPictureTag = 2;
    static constexpr const char* kDefaultPhoto = "facebookDefaultPhoto.png";

    static UserPhotoNode* create(const UserScore& score, float size); // autoreleased
    bool init(const UserScore& score, float size);
    ~UserPhotoNode() override;

    // Entering again while a picture shows or a download runs changes nothing.
    void onEnter() override;

    // Adds the sprite as the picture (z 0, tag 2), scaled to the node's size.
    void loadPhotoSprite(engine::Sprite* sprite);

    UserScoreType getScoreType() const { return _type; }
    const std::string& getPlayerId() const { return _playerId; }
    float getSize() const { return _size; }
    bool isDownloading() const { return static_cast<bool>(_photoCallback); }

private:
    UserPhotoNode() = default;
    void didLoadPhoto(engine::Image* image);

    UserScoreType _type = UserScoreType::Local;
    std::string _playerId;
    float _size = 0.0f;
    GCManager::PhotoCallback _photoCallback; // set while a download is pending
    engine::Node* _spinner = nullptr;        // a child while a download is pending
};
