// The game's pictures, drawn from vector shapes at build time. A frame's family is chosen by its
// name (an "avatarMamboAiming07.png" is an avatar aiming at 60 degrees, a "vehicleHippoLegs03.png"
// a leg of the hippo); a frame no family claims is a labelled placeholder: a box with the frame's
// name written on it. Drawing depends only on the name and the size, so every build makes the same
// bytes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// The family name reported for a frame that no family draws.
inline constexpr const char* kPlaceholder = "placeholder";
// The family reported for a frame no family draws that shows its list line's label.
inline constexpr const char* kLabelled = "labelled";

// Draws the frame called `name` into (0,0)-(width,height) of `cr`, which is cleared to transparent
// first; returns the family that drew it, or kPlaceholder. A frame no family draws shows `label`
// when one is given (its marks: "^" top, "_" bottom, "~" clear with dark letters, "*" clear with
// white ones), else its name; a labelled frame reports kLabelled.
std::string drawFrame(cairo_t* cr, const std::string& name, int width, int height,
                      const std::string& label = {});

// The family that would draw `name`, without drawing.
std::string familyOf(const std::string& name);

// Writes `text` centred in the box, shrunk to fit its width; the font is the fixed file the build
// names (never a system lookup), so the glyphs are the same everywhere.
void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double width, double height,
               double r, double g, double b);

// A frame drawn on its own: straight (not premultiplied) RGBA, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string family;
};
Picture render(const std::string& name, int width, int height, const std::string& label = {});

// Straight RGBA from a cairo ARGB32 surface (premultiplied, native order).
std::vector<uint8_t> straightRgba(cairo_surface_t* surface);

} // namespace art
