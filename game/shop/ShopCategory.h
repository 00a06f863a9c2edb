#pragma once
// The four categories of the shop's scroll, as the shop scene stores its initial one.
enum class ShopCategory : int { Characters = 0, Vehicles = 1, Weapons = 2, Gadgets = 3 };
