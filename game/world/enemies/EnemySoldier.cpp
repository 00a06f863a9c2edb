/*
 * Turns the direction from a soldier to its target into what is drawn and where the pistol shot
 * starts. The signed angle from aimAngle picks a row in aimFor, and the resulting SoldierAim feeds
 * both showAim and firePistol, so the drawn pose and the muzzle agree when both get the same one.
 * The functions keep no state of their own: the frame last shown lives with the caller, and the
 * count of shots in flight is read afresh from the entity layer.
 */
#include "world/enemies/EnemySoldier.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Sprite.h"
#include "play/GameLayer.h"
#include "world/enemies/Enemy.h"
#include "world/enemies/EnemyShared.h"
#include "world/guns/Gun.h"

namespace soldier {
namespace {

// Rows run from the widest angle down, so the first limit passed is the right row.
struct AimRow {
    float over; // the row holds angles whose size is over this (the last row: 15 or less)
    int frame;
    float baseAngle;
    engine::Vec2 muzzle[kVariants];
};

// clang-format off
constexpr AimRow kAimTable[] = {
    // over  frame base   variant 0           variant 1          variant 2           variant 3          variant 4
    {75.0f,  1,    180.0f, {{-0.44f, -0.275f}, {-0.48f, -0.15f},  {-0.4f, -0.3f},     {-0.36f, -0.16f},  {-0.19f, -0.19f}}},
    {45.0f,  2,    150.0f, {{-0.38f, -0.365f}, {-0.38f, -0.245f}, {-0.325f, -0.4f},   {-0.315f, -0.25f}, {-0.18f, -0.25f}}},
    {15.0f,  3,    120.0f, {{-0.335f, -0.406f}, {-0.32f, -0.31f}, {-0.18f, -0.44f},   {-0.19f, -0.38f},  {-0.02f, -0.33f}}},
    {-1.0f,  4,     90.0f, {{-0.13f, -0.47f},  {-0.1f, -0.39f},   {-0.037f, -0.45f},  {0.05f, -0.47f},   {0.15f, -0.4f}}},
};
// clang-format on

constexpr const char* kScreams[kVariants] = {"scream01.ogg", "scream02.ogg", "scream03.ogg", "scream04.ogg",
                                             "scream05.ogg"};

int clampVariant(int variant) {
    return variant < 0 ? 0 : (variant >= kVariants ? kVariants - 1 : variant);
}

} // namespace

// A target 10 left and 10 below gives 45, one straight to the right gives -90. Equal points give
// 0, straight down.
float aimAngle(const engine::Vec2& from, const engine::Vec2& to) {
    const engine::Vec2 d = to - from;
    if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
    return -std::atan2(d.x, -d.y) * 57.29578f;
}

// Angle -50 with variant 1 passes 45 but not 75: frame 2, mirrored, muzzle x 0.38 instead of
// -0.38, burst angle 180 - 150 = 30. Exactly 45 falls to the next row.
SoldierAim aimFor(float angle, int variant) {
    const float size = std::fabs(angle);
    // Stays chosen only for a NaN angle, which fails every comparison.
    const AimRow* row = &kAimTable[3];
    for (const AimRow& r : kAimTable) {
        if (size > r.over) {
            row = &r;
            break;
        }
    }
    SoldierAim aim{row->frame, row->baseAngle, row->muzzle[clampVariant(variant)], false};
    // The art faces left; frame 4 points straight down and is never mirrored.
    if (row->frame != 4 && angle < 0.0f) {
        aim.mirrored = true;
        aim.muzzle.x = -aim.muzzle.x;
        aim.burstAngle = 180.0f - row->baseAngle;
    }
    return aim;
}

std::string bodyNameStart(int variant) {
    char name[32];
    std::snprintf(name, sizeof name, "enemyParachutist%.2dBody", clampVariant(variant) + 1);
    return name;
}

std::string bodyFrameName(int variant, int frame) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%.2d.png", frame);
    return bodyNameStart(variant) + suffix;
}

const char* screamFile(int variant) {
    return kScreams[clampVariant(variant)];
}

// Rounds up: 0.5 gives 3, 0 gives 0.
int maxPistolShots(float difficulty) {
    return static_cast<int>(std::ceil(5.0f * difficulty));
}

int enemyPistolShotsOnScreen(const GameLayer* layer) {
    if (!layer) return 0;
    int count = 0;
    for (const engine::Node* child : layer->getEntityLayer()->getChildren()) {
        // The cast relies on the entity layer holding nothing but GameEntity objects.
        const auto* entity = static_cast<const GameEntity*>(child);
        if (entity->getType() != GameEntityType::Gun) continue;
        const auto* shot = static_cast<const Gun*>(entity);
        if (shot->gunType == GunType::Pistol && shot->isEnemyShot) ++count;
    }
    return count;
}

void showAim(engine::Sprite* body, int variant, const SoldierAim& aim, int& aimFrame) {
    if (!body) return;
    // The caller's aimFrame must start outside 1..4, or a first aim with that same frame is not
    // set on the body.
    if (aim.frame != aimFrame) {
        aimFrame = aim.frame;
        body->setSpriteFrame(bodyFrameName(variant, aim.frame));
    }
    // Set on each call, since the side can change while the frame stays the same.
    body->setFlippedX(aim.mirrored);
}

void firePistol(Enemy* soldier, GameLayer* layer, const SoldierAim& aim, const engine::Size& bodySize,
                const engine::Vec2& target) {
    const engine::Vec2 local(aim.muzzle.x * bodySize.width, aim.muzzle.y * bodySize.height);
    const engine::Vec2 start = toLayerSpace(soldier, local);
    if (Gun* shot = Gun::create(GunType::Pistol, start, target, true, soldier->getType()))
        layer->addEntity(shot);
    // The burst appears even when no shot could be made.
    layer->addBurstBig(start, aim.burstAngle + soldier->getRotation());
}

} // namespace soldier
