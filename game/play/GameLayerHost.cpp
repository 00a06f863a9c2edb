/*
 * Passes the requests of play objects on to the play layer that was last bound, so those objects
 * need only the PlayHost interface. Character queries go by index through a cached list and give a
 * neutral answer when there is no such character. The other calls use the bound layer directly, so
 * bind must have been given a live layer before they are made.
 */
#include "play/GameLayerHost.h"

#include <cstdint>
#include <vector>

#include "hud/GUILayer.h"
#include "play/GameLayer.h"
#include "play/GameScene.h"
#include "player/Character.h"
#include "world/guns/Gun.h"

namespace {

// The characters of a character layer, player 1 first, as its children list them. Asked by
// every enemy shot each sub-step, so the list is kept while the layer's children stay the same:
// a node's children stamp is unique to it and to that list of children.
struct CharacterList {
    // Only compared as a key, never followed through the cache.
    const engine::Node* layer = nullptr;
    uint64_t stamp = 0;
    // Plain pointers without a reference: they hold only while the stamp still matches, as it is
    // the layer's child list that keeps the characters alive.
    std::vector<Character*> characters;
};

// Returns the shared list itself, which a later call may refill, so use it at once and don't keep
// the reference while characters come or go.
const std::vector<Character*>& charactersOf(const GameLayer* layer) {
    static CharacterList list;
    engine::Node* characters = layer ? layer->getCharacterLayer() : nullptr;
    if (!characters) {
        // Forgets the old key and pointers too, so nothing from a layer that has gone can be
        // handed out.
        list = CharacterList();
        return list.characters;
    }
    // The stamp is needed beside the address, since one layer can gain or lose a child. When one
    // of two characters leaves, the next call rebuilds the list and index 1 gives null.
    if (list.layer != characters || list.stamp != characters->getChildrenStamp()) {
        list.layer = characters;
        list.stamp = characters->getChildrenStamp();
        list.characters.clear();
        // Other kinds of children are skipped, so an index counts characters, not children.
        for (engine::Node* child : characters->getChildren())
            if (auto* character = dynamic_cast<Character*>(child)) list.characters.push_back(character);
    }
    return list.characters;
}

// The index-th character of the character layer, player 1 first.
Character* characterAt(const GameLayer* layer, int index) {
    const std::vector<Character*>& characters = charactersOf(layer);
    // With two characters, -1 and 2 both give null.
    return index >= 0 && static_cast<size_t>(index) < characters.size()
               ? characters[static_cast<size_t>(index)]
               : nullptr;
}

} // namespace

PlayHost* GameLayerHost::bind(GameLayer* layer) {
    // One host serves every caller: binding another layer redirects the pointers handed out
    // before. Callers must not delete it.
    static GameLayerHost host;
    host._layer = layer;
    return &host;
}

int GameLayerHost::getCharacterCount() const {
    return static_cast<int>(charactersOf(_layer).size());
}

CollisionNode* GameLayerHost::getCharacter(int index) const {
    return characterAt(_layer, index);
}

int GameLayerHost::getCharacterPlayer(int index) const {
    const Character* character = characterAt(_layer, index);
    // A missing character counts as player 1.
    return character ? character->getPlayer() : 1;
}

bool GameLayerHost::checkCharacterCollisionWithGun(int index, Gun* gun) {
    Character* character = characterAt(_layer, index);
    return character && character->checkCollisionWithGun(gun);
}

engine::Vec2 GameLayerHost::getMagnetForceWithNode(int index, engine::Node* node) const {
    const Character* character = characterAt(_layer, index);
    // A zero force leaves the node's motion unchanged when there is no character to pull it.
    return character ? character->getMagnetForceWithNode(node) : engine::Vec2::ZERO;
}

engine::Size GameLayerHost::getLayerSize() const {
    return _layer->getContentSize();
}

void GameLayerHost::addEntity(GameEntity* entity) {
    _layer->addEntity(entity);
}

void GameLayerHost::addNodeInParticlesContainer(engine::Node* node) {
    _layer->addNodeInParticlesContainer(node);
}

bool GameLayerHost::isBulletTimeEnabled() const {
    return _layer->isBulletTimeEnabled();
}

void GameLayerHost::addGunHit(const engine::Vec2& position) {
    _layer->addGunHit(position);
}

void GameLayerHost::addSmallWaterImpact(float x) {
    _layer->addSmallWaterImpact(x);
}

void GameLayerHost::playRandomWaterHit() {
    _layer->playRandomWaterHit();
}

void GameLayerHost::addPickEntityParticles(const engine::Vec2& position) {
    _layer->addPickEntityParticles(position);
}

void GameLayerHost::addBigExplosion(const engine::Vec2& position) {
    _layer->addBigExplosion(position);
}

void GameLayerHost::addGrapeshots(const engine::Vec2& position) {
    _layer->addGrapeshots(position);
}

void GameLayerHost::addBloodExplosion(const engine::Vec2& position) {
    _layer->addBloodExplosion(position);
}

void GameLayerHost::playRandomExplosion() {
    _layer->playRandomExplosion();
}

void GameLayerHost::addSmallExplosion(const engine::Vec2& position) {
    _layer->addSmallExplosion(position);
}

void GameLayerHost::addBigWaterImpact(float x) {
    _layer->addBigWaterImpact(x);
}

void GameLayerHost::addGrapeShot(const engine::Vec2& position) {
    _layer->addGrapeShot(position);
}

void GameLayerHost::playRandomWaterExplosion() {
    _layer->playRandomWaterExplosion();
}

engine::ParticleSystem* GameLayerHost::addSmokeTrailParticles() {
    return _layer->addSmokeTrailParticles();
}

engine::Vec2 GameLayerHost::getCoinIconPosition() const {
    GameScene* scene = _layer->getGameScene();
    GUILayer* hud = scene ? scene->getGUILayer() : nullptr;
    if (hud) return hud->getCoinIconPosition();
    // Without a HUD the layer's top left corner stands in for the icon.
    return engine::Vec2(0.0f, _layer->getContentSize().height);
}
