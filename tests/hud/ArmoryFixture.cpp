/*
 * Reads back what an armory shows and what was played, by looking up sprites by frame name in the
 * scene tree and calls in the audio log. The two tag helpers first find an item's price tag by its
 * background frame, then take the first label or icon among its children. Only direct children are
 * searched.
 */
#include "hud/ArmoryFixture.h"

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

const engine::Node* ArmoryTest::childWithFrame(const engine::Node* parent, const std::string& frame) {
    for (engine::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == frame) return sprite;
    }
    return nullptr;
}

std::string ArmoryTest::tagText(const engine::Node* item) {
    // A null item and an item without a tag give the same marker, distinct from the empty string
    // of a tag that has no label.
    const engine::Node* tag = item ? childWithFrame(item, "formButtonPrice.png") : nullptr;
    if (!tag) return "<no tag>";
    for (engine::Node* child : tag->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    return "";
}

std::string ArmoryTest::tagIcon(const engine::Node* item) {
    const engine::Node* tag = item ? childWithFrame(item, "formButtonPrice.png") : nullptr;
    if (!tag) return "<no tag>";
    for (engine::Node* child : tag->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrame()) return sprite->getSpriteFrame()->getName();
    }
    return "";
}

size_t ArmoryTest::countPlays(const std::string& file) {
    size_t n = 0;
    for (const auto& entry : engine::AudioEngine::getLog())
        n += entry.call == "play" && entry.file == file;
    return n;
}
