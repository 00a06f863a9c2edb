#pragma once
// The special-event give-away. No event is offered: the play scene asks, and goes on as usual.
// What is kept is its stored flag. Game thread only.
class SpecialEventLayer {
public:
    // Whether a special-event screen comes before the menu: never.
    static bool mustShowSpecialEvent() { return false; }
    // Clears the stored "SpecialEventCoast", so the give-away could show again.
    static void reset();

    SpecialEventLayer() = delete;
};
