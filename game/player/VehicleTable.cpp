/*
 * Serves the fixed numbers and names that vehicles are set up from, held in three constant tables
 * searched by VehicleType. Each of the thirteen types has a tuning row and exactly one drawing
 * row: Boat, Bike and Cloud in the looks, the other ten in the parts. A null from one drawing
 * lookup therefore points to the other form, and a new type needs a tuning row and one of the two.
 * Returned pointers lead straight into the tables, so they stay valid for the whole run and must
 * not be deleted.
 */
#include "player/VehicleTable.h"

namespace {
using VT = VehicleType;
// Fills the canFly cell of Dragon and Cloud. CharacterStateJumping asks the vehicle's canFly()
// when a jump ends, and true sends the character on to CharacterStateFlying.
constexpr bool kFlies = true;
// Fills canFly for the other eleven, whose jump ends in CharacterStateRunning.
constexpr bool kSwims = false;

// clang-format off
constexpr VehicleTuningRow kVehicleTuning[] = {
//   type            class               body shape          deg/s  accel angle  canFly  float rectangle (fx, fy, fw, fh)   bubbles (bx, by)
    {VT::Boat,      "VehicleBoat",      "vehicleBoat",      90,    -10.0f,      kSwims, {-0.35f, -0.32f, 0.65f, 0.15f},   {0.32f, -0.32f}},
    {VT::Hippo,     "VehicleHippo",     "vehicleHippo",     45,    {},          kSwims, {-0.2f,  -0.3f,  0.42f, 0.2f},    {0.37f, -0.3f}},
    {VT::Carriage,  "VehicleCarriage",  "vehicleCarriage",  45,    -5.0f,       kSwims, {-0.35f, -0.32f, 0.65f, 0.15f},   {0.32f, -0.32f}},
    {VT::Bike,      "VehicleBike",      "vehicleBike",      90,    -10.0f,      kSwims, {-0.17f, -0.37f, 0.67f, 0.18f},   {0.44f, -0.2f}},
    {VT::Dragon,    "VehicleDragon",    "vehicleDragon",    45,    {},          kFlies, {-0.25f, -0.45f, 0.5f,  0.07f},   {-0.15f, -0.45f}},
    {VT::Car,       "VehicleCar",       "vehicleCar",       45,    -15.0f,      kSwims, {-0.45f, -0.35f, 0.85f, 0.1f},    {0.38f, -0.38f}},
    {VT::Cloud,     "VehicleCloud",     "vehicleCloud",     90,    -10.0f,      kFlies, {-0.3f,  -0.3f,  0.6f,  0.1f},    {0.27f, -0.3f}},
    // The part-sprite vehicles.
    {VT::Police,    "VehiclePolice",    "vehiclePolice",    45,    -15.0f,      kSwims, {-0.35f, -0.45f, 0.75f, 0.25f},   {0.45f, -0.35f}},
    {VT::Shark,     "VehicleShark",     "vehicleShark",     45,    {},          kSwims, {-0.35f, -0.32f, 0.65f, 0.15f},   {0.32f, -0.32f}},
    {VT::Submarine, "VehicleSubmarine", "vehicleSubmarine", 45,    -5.0f,       kSwims, {-0.2f,  -0.23f, 0.5f,  0.16f},   {0.22f, -0.28f}},
    {VT::Pirate,    "VehiclePirate",    "vehiclePirate",    45,    -5.0f,       kSwims, {-0.35f, -0.23f, 0.68f, 0.16f},   {0.26f, -0.3f}},
    {VT::Surf,      "VehicleSurf",      "vehicleSurf",      45,    -15.0f,      kSwims, {-0.4f,  -0.3f,  0.85f, 0.1f},    {0.25f, -0.25f}},
    {VT::Yacht,     "VehicleYacht",     "vehicleYacht",     45,    -5.0f,       kSwims, {-0.35f, -0.4f,  0.7f,  0.15f},   {0.33f, -0.39f}},
};

// The vehicles whose body sprite loops its frames.
constexpr VehicleLookRow kVehicleLooks[] = {
//   type            sheet                     idle frames                  N  delay   dying frames                  N  delay  idle animation                dying animation
    {VT::Boat,      "vehicleBoat.plist",      "vehicleBoatIdle%.2d.png",   1, 0.08f, "vehicleBoatDying%.2d.png",   1, 0.2f, "vehicleBoatAnimationIdle",   "vehicleBoatAnimationDying"},
    {VT::Bike,      "vehicleBike.plist",      "vehicleBikeIdle%.2d.png",   1, 0.08f, "vehicleBikeDying%.2d.png",   1, 0.2f, "vehicleBikeAnimationIdle",   "vehicleBikeAnimationDying"},
    {VT::Cloud,     "vehicleCloud.plist",     "vehicleCloudIdle%.2d.png",  4, 0.08f, "vehicleCloudDying%.2d.png",  1, 0.2f, "VehicleCloudAnimationIdle",  "VehicleCloudAnimationDying"},
};

using O = VehicleLoopOrder;
using R = VehicleLoopRun;
// The living cell. An overlay part is left out of the swap between living parts and wreck, so its
// visibility is driven separately. The wreck is itself an overlay, reached through wreckTag: as a
// living part it would be hidden just when it is needed.
constexpr bool kLiving = true, kOverlay = false;
// The shown cell sets the visibility at build time and is independent of living: the Police shield
// is an overlay that starts visible, while its two lights and each row's wreck start hidden.
constexpr bool kShown = true, kHidden = false;
// The additive cell, set for the Police shield and lights alone; it brightens what lies behind a
// sprite instead of covering it.
constexpr bool kAdd = true, kNormal = false;

// Loop frame names are filled in two passes, the word first and the number second:
// "%sTail%%.2d.png" becomes "vehicleHippoTail%.2d.png", then "vehicleHippoTail01.png". A single %
// before .2d would be used up by the first pass. Within a row, wreckTag must equal the tag of the
// Dying part, and a loop's partTag the tag of a part. Cells left out are zero-filled, which gives
// the tag 0 or null cache name that ends a list; Police fills all six parts and Hippo all four
// loops, so there the array size is the end.
constexpr VehiclePartsRow kVehicleParts[] = {
//   type / word / second sheet / node scale / wreck tag
//   parts: tag  z  frame                          offset          living    shown    blending
//   loops: cache name                          frames                         order       N  delay   part  run
    {VT::Hippo, "vehicleHippo", nullptr, 1.0f, 5,
     {{1, 0, "%sBody.png",                {0, 0},         kLiving,  kShown,  kNormal},
      {3, 0, "%sHead01.png",              {0, 0},         kLiving,  kShown,  kNormal},
      {2, 0, "%sTail01.png",              {0, 0},         kLiving,  kShown,  kNormal},
      {4, 0, "%sLegs01.png",              {0, 0},         kLiving,  kShown,  kNormal},
      {5, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehicleHippoAnimationTail",       "%sTail%%.2d.png",  O::Pyramid, 7, 0.075f, 2, R::InSpeed},
      {"vehicleHippoAnimationLegs",       "%sLegs%%.2d.png",  O::Pyramid, 6, 0.075f, 4, R::InSpeed},
      {"vehicleHippoAnimationOpenMouth",  "%sHead%%.2d.png",  O::Forward, 4, 0.06f,  3, R::CacheOnly},
      {"vehicleHippoAnimationCloseMouth", "%sHead%%.2d.png",  O::Reverse, 4, 0.06f,  3, R::CacheOnly}}},
    {VT::Carriage, "vehicleCarriage", nullptr, 1.0f, 4,
     {{1, 0, "%sBody.png",                {0, 0},         kLiving,  kShown,  kNormal},
      {2, 1, "%sFeatherPink01.png",       {0, 0},         kLiving,  kShown,  kNormal},
      {3, 1, "%sFeatherBlue01.png",       {0, 0},         kLiving,  kShown,  kNormal},
      {4, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehicleCarriageAnimationPink",    "%sFeatherPink%%.2d.png", O::Pyramid, 4, 0.075f, 2, R::InSpeed},
      {"vehicleCarriageAnimationBlue",    "%sFeatherBlue%%.2d.png", O::Pyramid, 4, 0.075f, 3, R::InSpeed}}},
    {VT::Dragon, "vehicleDragon", nullptr, 1.0f, 4,
     {{1, 0, "%sBody.png",                {0, 0},         kLiving,  kShown,  kNormal},
      {3, 1, "%sWings01.png",             {0, 0},         kLiving,  kShown,  kNormal},
      {2, 0, "%sTail01.png",              {0, 0},         kLiving,  kShown,  kNormal},
      {4, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehicleDragonAnimationTail",      "%sTail%%.2d.png",  O::Pyramid, 7, 0.1f,   2, R::InSpeed},
      {"vehicleDragonAnimationWings",     "%sWings%%.2d.png", O::Pyramid, 7, 0.075f, 3, R::InSpeed}}},
    {VT::Car, "vehicleCarWhite", nullptr, 1.0f, 2,
     {{1, 0, "%sBody.png",                {0, 0},         kLiving,  kShown,  kNormal},
      {2, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {}},
    {VT::Police, "vehiclePolice", nullptr, 1.0f, 3,
     {{1, 0, "%sBody.png",                {0, 0},         kLiving,  kShown,  kNormal},
      {2, 0, "%sBlade01.png",             {0, 0},         kLiving,  kShown,  kNormal},
      {6, 1, "%sShield.png",              {0, 0},         kOverlay, kShown,  kAdd},
      {4, 1, "%sRedLight.png",            {0, 0},         kOverlay, kHidden, kAdd},
      {5, 1, "%sBlueLight.png",           {0, 0},         kOverlay, kHidden, kAdd},
      {3, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehiclePoliceAnimationBlade",     "%sBlade%%.2d.png", O::Pyramid, 4, 0.02f,  2, R::Forever}}},
    {VT::Shark, "vehicleShark", nullptr, 1.0f, 4,
     {{1, 0, "%sMid.png",                 {0, 0},         kLiving,  kShown,  kNormal},
      {3, 0, "%sHead01.png",              {-0.01f, 0},    kLiving,  kShown,  kNormal},
      {2, 0, "%sTail01.png",              {0.01f, 0},     kLiving,  kShown,  kNormal},
      {4, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehicleSharkAnimationTail",       "%sTail%%.2d.png",  O::Pyramid, 7, 0.075f, 2, R::InSpeed},
      {"vehicleSharkAnimationBite",       "%sHead%%.2d.png",  O::Pyramid, 4, 0.05f,  3, R::CacheOnly}}},
    {VT::Submarine, "vehicleSubmarine", nullptr, 1.0f, 2,
     {{1, 0, "%s01.png",                  {0, 0},         kLiving,  kShown,  kNormal},
      {2, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehicleSubmarineAnimationTorpedoOpen",  "%s%%.2d.png", O::Forward, 4, 0.1f, 1, R::CacheOnly},
      {"vehicleSubmarineAnimationTorpedoClose", "%s%%.2d.png", O::Reverse, 4, 0.1f, 1, R::CacheOnly}}},
    {VT::Pirate, "vehiclePirate", "vehiclePirateKraken.plist", 1.0204082f, 3,
     {{1, 0, "%sShip.png",                {0, 0},         kLiving,  kShown,  kNormal},
      {2, 1, "%sSail01.png",              {0, 0},         kLiving,  kShown,  kNormal},
      {3, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehiclePirateAnimationSail",      "%sSail%%.2d.png",  O::Pyramid, 6, 0.075f, 2, R::Forever}}},
    {VT::Surf, "vehicleSurf", nullptr, 1.0f, 3,
     {{1, 0, "%sBoard.png",               {0, 0},         kLiving,  kShown,  kNormal},
      {2, 1, "%sUmbrella01.png",          {0, 0},         kLiving,  kShown,  kNormal},
      {3, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {{"vehicleSurfAnimationUmbrella",    "%sUmbrella%%.2d.png", O::Forward, 7, 0.075f, 2, R::Forever}}},
    {VT::Yacht, "vehicleYacht", nullptr, 1.0f, 2,
     {{1, 0, "%s01.png",                  {0, 0},         kLiving,  kShown,  kNormal},
      {2, 0, "%sDying.png",               {0, 0},         kOverlay, kHidden, kNormal}},
     {}},
};
// clang-format on

template <typename Row, size_t N> const Row* findRow(const Row (&rows)[N], VehicleType type) {
    // N is deduced from the table, so a new row needs no count kept in step. The first match wins:
    // a second row of the same type would never be reached, and row order otherwise has no effect.
    for (const Row& row : rows)
        if (row.type == type) return &row;
    // A type without a row is an ordinary answer: asked for Hippo, the looks table compares Boat,
    // Bike and Cloud and ends here.
    return nullptr;
}
} // namespace

// accelerationAngle is empty for Hippo, Dragon and Shark, so test it before reading; 0 would be a
// real angle, not "keep the base". The rectangles are factors: on a body of 200 by 100 points the
// Boat's becomes (-70, -32, 130, 15).
const VehicleTuningRow* findVehicleTuning(VehicleType type) {
    return findRow(kVehicleTuning, type);
}

// These patterns take just the frame number, with no word to fill in first. Cloud's idle loop
// lasts 4 x 0.08 = 0.32 s.
const VehicleLookRow* findVehicleLook(VehicleType type) {
    return findRow(kVehicleLooks, type);
}

// Names come back as unexpanded patterns, to be combined with the row's word or the car's colour
// word. Boat, Bike and Cloud give null.
const VehiclePartsRow* findVehicleParts(VehicleType type) {
    return findRow(kVehicleParts, type);
}
