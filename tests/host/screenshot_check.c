/* Checks that a screenshot of the host's demo shows a picture, not a blank or black frame:
 * few black pixels, many colours, and bright text where the title is (which proves that the
 * generated fonts were found). Exits 1 with the reason otherwise.
 * usage: screenshot_check FILE.png */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: screenshot_check FILE.png\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        fprintf(stderr, "screenshot_check: can not read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 1;

    const int w = rgba->w, h = rgba->h;
    long black = 0, brightInTop = 0;
    /* Colours quantised to 4 bits a channel. */
    static unsigned char seen[4096];
    memset(seen, 0, sizeof(seen));
    int colours = 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = (const unsigned char*)rgba->pixels + (size_t)y * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = row + 4 * x;
            if (p[0] < 8 && p[1] < 8 && p[2] < 8) ++black;
            if (y < h * 2 / 5 && p[0] > 230 && p[1] > 230 && p[2] > 230) ++brightInTop;
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[key]) {
                seen[key] = 1;
                ++colours;
            }
        }
    }
    SDL_FreeSurface(rgba);

    const long total = (long)w * h;
    int status = 0;
    if (total == 0 || black * 20 > total) {
        fprintf(stderr, "screenshot_check: %ld of %ld pixels are black\n", black, total);
        status = 1;
    }
    if (colours < 8) {
        fprintf(stderr, "screenshot_check: only %d colours\n", colours);
        status = 1;
    }
    if (brightInTop < 500) {
        fprintf(stderr, "screenshot_check: no title text (%ld bright pixels in the top)\n", brightInTop);
        status = 1;
    }
    if (status == 0)
        printf("screenshot_check: %dx%d, %d colours, %ld title pixels\n", w, h, colours, brightInTop);
    return status;
}
