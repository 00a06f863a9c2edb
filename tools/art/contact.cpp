// artcontact: draws every frame of the sheet lists once more, grouped by the family that draws it,
// into one picture per family (FAMILY.png, every frame with its name under it), so a reviewer
// sees the whole art of a family at a glance.
//
//   artcontact --out DIR LIST...
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <cairo.h>

#include "Art.h"

namespace {

// One usable line of a list: a name, then the width and height in pixels, separated by blanks.
struct Entry {
    std::string name;
    int width, height;
};

constexpr int kCell = 128, kCaption = 14, kColumns = 8;
// At eight columns a full page has eight rows, making it 1024 by 1136 pixels with the captions.
constexpr size_t kPage = 64; // frames a picture holds; a larger family goes on to FAMILY-2.png, ...

} // namespace

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> lists;
    for (int i = 1; i < argc; ++i) {
        // An "--out" with nothing after it counts as a list name. If the option is repeated, the
        // last folder wins.
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else
            lists.emplace_back(argv[i]);
    }
    if (out.empty() || lists.empty()) {
        std::fprintf(stderr, "usage: artcontact --out DIR LIST...\n");
        return 2;
    }
    // Throws if the folder cannot be made; one that already exists is fine.
    std::filesystem::create_directories(out);
    std::map<std::string, std::vector<Entry>> families;
    for (const std::string& list : lists) {
        std::ifstream in(list);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Entry e;
            // Blank lines, "#" lines and lines lacking a name or either number are skipped, so an
            // entry is stored only with all three fields read.
            if (line.empty() || line[0] == '#' || !(fields >> e.name >> e.width >> e.height)) continue;
            families[art::familyOf(e.name)].push_back(e);
        }
    }
    for (auto& [family, all] : families) {
        // unique removes only neighbours that are equal, so the sort by name must come first. A
        // frame found in several lists is then shown once.
        std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
        all.erase(std::unique(all.begin(), all.end(),
                              [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                  all.end());
        // A family of 130 frames gives pages of 64, 64 and 2; the row count rounds up, so the last
        // page has one row.
        for (size_t first = 0; first < all.size(); first += kPage) {
            const std::vector<Entry> entries(all.begin() + first,
                                             all.begin() + std::min(all.size(), first + kPage));
            const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
            cairo_surface_t* sheet =
                cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCell, rows * (kCell + kCaption));
            cairo_t* cr = cairo_create(sheet);
            cairo_set_source_rgb(cr, 0.55, 0.7, 0.8); // a sea-like backdrop, so white and black both show
            cairo_paint(cr);
            for (size_t i = 0; i < entries.size(); ++i) {
                const Entry& e = entries[i];
                const double x = static_cast<double>(i % kColumns) * kCell;
                const double y = static_cast<double>(i / kColumns) * (kCell + kCaption);
                // Large frames shrink to fit 120 pixels, and small ones are never enlarged. A 240
                // by 60 frame gets scale 0.5 and lands 4 pixels from the left and 49 from the top
                // of its cell.
                const double scale = std::min(1.0, (kCell - 8.0) / std::max(e.width, e.height));
                // Each frame is drawn on a transparent surface of its own, at full size. Drawing
                // code that uses ATOP, as drawVehicle does, would otherwise tint the backdrop too.
                cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.width, e.height);
                cairo_t* fc = cairo_create(frame);
                art::drawFrame(fc, e.name, e.width, e.height);
                cairo_destroy(fc);
                cairo_save(cr);
                cairo_translate(cr, x + (kCell - e.width * scale) / 2, y + (kCell - e.height * scale) / 2);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, frame, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(frame);
                // Drops the last four characters, so "sfxHalo.png" becomes "sfxHalo"; names of
                // four or fewer stay whole.
                std::string caption = e.name.substr(0, e.name.size() > 4 ? e.name.size() - 4 : e.name.size());
                art::drawLabel(cr, caption, x + 2, y + kCell, kCell - 4, kCaption, 1, 1, 1);
            }
            cairo_destroy(cr);
            // The first page has no number; the page starting at 64 gives 64 / 64 + 1 = 2, hence
            // "-2".
            const std::string path = out + "/" + family +
                                     (first ? "-" + std::to_string(first / kPage + 1) : std::string()) +
                                     ".png";
            // A failed write ends the run with status 1; pictures written earlier remain.
            if (cairo_surface_write_to_png(sheet, path.c_str()) != CAIRO_STATUS_SUCCESS) {
                std::fprintf(stderr, "artcontact: cannot write %s\n", path.c_str());
                cairo_surface_destroy(sheet);
                return 1;
            }
            std::printf("artcontact: %s: %zu frames\n", path.c_str(), entries.size());
            cairo_surface_destroy(sheet);
        }
    }
    return 0;
}
