#pragma once
// One enemy that left the screen without being killed.
struct Dodge {
    int entityType = 0;
};
