#pragma once
// The special-event give-away. No event is offered; what is kept is its stored flag.
// Game thread only.
class SpecialEventLayer {
public:
    // Clears the stored "SpecialEventCoast", so the give-away could show again.
    static void reset();

    SpecialEventLayer() = delete;
};
