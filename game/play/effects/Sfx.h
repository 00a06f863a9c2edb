#pragma once
// Short-lived effect sprites: flashes, halos, rings, muzzle bursts, the gun-hit animation, ripples
// on the water and the ejected cartridge case. Each factory returns a new autoreleased sprite,
// not yet added anywhere, that already runs its own actions and removes itself from its parent
// (with clean-up) when they end; the caller places it (and rotates a muzzle burst) and adds it.
//
// The images are frames of the "sfx" sheet, which must be loaded. A factory whose frame is missing
// returns null (one log line), after drawing from rand() as it would have, so a run replays alike.
// Random draws: the ring explosion takes one (its rotation); the cartridge two, first its jump,
// then its turn. No other factory draws.
namespace engine {
class Sprite;
}

class Sfx {
public:
    static engine::Sprite* createHalo(float scale); // "sfxHalo.png", fades out in 0.25 s
    static engine::Sprite* createSmallHalo();       // createHalo(3)
    static engine::Sprite* createBigHalo();         // createHalo(7)
    static engine::Sprite* createHugeHalo();        // createHalo(14)

    static engine::Sprite* createHaloExplosion(float scale); // "sfxHaloExplosion.png", 0.15 s
    static engine::Sprite* createSmallHaloExplosion();       // scale 3
    static engine::Sprite* createBigHaloExplosion();         // scale 7
    static engine::Sprite* createHugeHaloExplosion();        // scale 14

    // From scale 1 to `scale` while fading out in 0.4 s, turned by rand() % 360 degrees.
    static engine::Sprite* createRingExplosion(float scale);
    static engine::Sprite* createRingExplosion();     // scale 10
    static engine::Sprite* createHugeRingExplosion(); // scale 60

    static engine::Sprite* createPickHalo(); // from scale 2 to 6 while fading out in 0.25 s
    static engine::Sprite* createGunHit();   // "sfxSmallExplosion01..05.png", 0.05 s each

    // Grows from a quarter of `scale` to `scale` while fading out in `seconds`; anchored near the
    // top of the image (0.5, 0.8), so the ripple spreads below the surface point.
    static engine::Sprite* createWaterCircle(float scale, float seconds);
    static engine::Sprite* createSmallWaterCircle(); // (2.5, 0.5 s)
    static engine::Sprite* createBigWaterCircle();   // (4, 0.75 s)

    // Muzzle bursts: additive, fading out in 0.15 s.
    static engine::Sprite* createBurstStar();
    static engine::Sprite* createBurstLaser();
    static engine::Sprite* createBurstRedLaser();
    static engine::Sprite* createBurstPlasma();
    static engine::Sprite* createBurstBig();
    static engine::Sprite* createBurstHuge(); // the big burst's image at twice its scale

    // The ejected case: one jump of 15 % of the window height to a random point up to half that
    // to either side, turning by -180..179 degrees, fading out over its last 0.3 s; 1 s in all.
    static engine::Sprite* createAmmunition();

    Sfx() = delete;
};
