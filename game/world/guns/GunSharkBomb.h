#pragma once
// The bomber's shark bomb (GunType 5): the bomb with a shark's look over its own frames.
#include "world/guns/GunBomb.h"

class GunSharkBomb : public GunBomb {
protected:
    void configure() override;
};
