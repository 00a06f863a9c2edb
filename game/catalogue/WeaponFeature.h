#pragma once
// What one upgrade level of a weapon gives, and what reaching it costs. Copied by value.
#include <string>
#include <utility>

#include "catalogue/ItemPrice.h"

struct WeaponFeature {
    std::string description; // upgrade text; empty at level 0
    ItemPrice price;         // the cost of reaching this level
    int maxAmmo = 0;         // shots in one load; -1 for unlimited
    int firePower = 0;       // damage of one shot
    float fireRate = 0.0f;   // seconds between two shots

    WeaponFeature() = default;
    WeaponFeature(std::string description, ItemPrice price, int maxAmmo, int firePower, float fireRate)
        : description(std::move(description)), price(price), maxAmmo(maxAmmo), firePower(firePower),
          fireRate(fireRate) {}
};
