#pragma once
// The theme of a stage. 10 and 11 have scenery but no place in the run's chain; 14 is the cave
// between two stages. None (0) answers "no stage" or "no change".
enum class LevelType : int {
    None = 0,
    Entry = 1,
    Jungle = 2,
    Volcano = 3,
    Snow = 4,
    Tempest = 5,
    Sunset = 6,
    Japan = 7,
    Chaos = 8,
    Carnival = 9,
    StPatrick = 10,
    FourthOfJuly = 11,
    China = 12,
    Egypt = 13,
    Cave = 14,
};
