// The families of pictures. Each draws one frame from its name into (0,0)-(w,h); the name is the
// frame's without ".png".
#pragma once

#include <cairo.h>

#include <string>

namespace art {

using FamilyPainter = void (*)(cairo_t* cr, const std::string& name, double w, double h);

// Figures: the avatars (aiming, firing, idle, dying), their shop portraits, the enemies.
void drawAvatar(cairo_t* cr, const std::string& name, double w, double h);
void drawAvatarPortrait(cairo_t* cr, const std::string& name, double w, double h);
void drawEnemy(cairo_t* cr, const std::string& name, double w, double h);
// The riders' vehicles, whole or by part, and their shop pictures.
void drawVehicle(cairo_t* cr, const std::string& name, double w, double h);
void drawVehiclePreview(cairo_t* cr, const std::string& name, double w, double h);
// The weapons' shots and the things of a run: money, power-ups, letters, prizes, animals, effects.
void drawShot(cairo_t* cr, const std::string& name, double w, double h);
void drawMoney(cairo_t* cr, const std::string& name, double w, double h);
void drawPowerUp(cairo_t* cr, const std::string& name, double w, double h);
void drawBonusLetter(cairo_t* cr, const std::string& name, double w, double h);
void drawPrize(cairo_t* cr, const std::string& name, double w, double h);
void drawAnimal(cairo_t* cr, const std::string& name, double w, double h);
void drawEffect(cairo_t* cr, const std::string& name, double w, double h);
void drawCloud(cairo_t* cr, const std::string& name, double w, double h);
// The themes' scenery strips and the cave.
void drawScenery(cairo_t* cr, const std::string& name, double w, double h);
// The level-progress strip: the stages' previews, their frames, links and bars.
void drawLevelPreview(cairo_t* cr, const std::string& name, double w, double h);
// Screens: panels, buttons, icons, badges, insignia, weapon and gadget icons.
void drawForm(cairo_t* cr, const std::string& name, double w, double h);
void drawButton(cairo_t* cr, const std::string& name, double w, double h);
void drawIcon(cairo_t* cr, const std::string& name, double w, double h);
void drawWeaponIcon(cairo_t* cr, const std::string& name, double w, double h);
void drawGadget(cairo_t* cr, const std::string& name, double w, double h);
void drawInsignia(cairo_t* cr, const std::string& name, double w, double h);
void drawRewardCard(cairo_t* cr, const std::string& name, double w, double h);
void drawMedal(cairo_t* cr, const std::string& name, double w, double h);
// The run HUD: hearts, shields, the ammunition bar, coin icons, the pause button, the score badge.
void drawHud(cairo_t* cr, const std::string& name, double w, double h);
void drawUniform(cairo_t* cr, const std::string& name, double w, double h);

// A weapon's picture in a box (shared by the armory's and the power-ups' icons).
void drawWeapon(cairo_t* cr, const std::string& weapon, double x, double y, double w, double h);

} // namespace art
