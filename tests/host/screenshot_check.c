/* Checks that a screenshot of the host's demo shows a picture, not a blank or black frame:
 * few black pixels, many colours, and bright text where the title is (which proves that the
 * generated fonts were found). Exits 1 with the reason otherwise.
 * With --run, checks a picture of a run instead: the first avatar's shirt and skin colours where
 * the soldier rides (the lower two thirds), and the sea's blues filling most of the bottom.
 * With --multiplier, checks the multiplier pop-up instead: its gold value in the middle of the picture.
 * usage: screenshot_check [--run | --multiplier] FILE.png */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int near(const unsigned char* p, int r, int g, int b, int tolerance) {
    return abs(p[0] - r) <= tolerance && abs(p[1] - g) <= tolerance && abs(p[2] - b) <= tolerance;
}

/* The first avatar's shirt and skin as the art draws them, and the sea's blue-green. */
static int checkRun(SDL_Surface* rgba) {
    const int w = rgba->w, h = rgba->h;
    long shirt = 0, skin = 0, sea = 0, bottom = 0;
    for (int y = h / 3; y < h; ++y) {
        const unsigned char* row = (const unsigned char*)rgba->pixels + (size_t)y * rgba->pitch;
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = row + 4 * x;
            if (near(p, 0x4f, 0x6b, 0x2e, 8)) ++shirt;
            if (near(p, 0x7a, 0x4a, 0x2a, 8)) ++skin;
            if (y >= h * 3 / 4) {
                ++bottom;
                if (p[2] > p[0] + 20 && p[1] > p[0]) ++sea;
            }
        }
    }
    int status = 0;
    if (shirt < 20 || skin < 10) {
        fprintf(stderr, "screenshot_check: no soldier (%ld shirt, %ld skin pixels)\n", shirt, skin);
        status = 1;
    }
    if (sea * 2 < bottom) {
        fprintf(stderr, "screenshot_check: no sea at the bottom (%ld of %ld pixels)\n", sea, bottom);
        status = 1;
    }
    if (status == 0)
        printf("screenshot_check: soldier %ld+%ld pixels, sea %ld of %ld\n", shirt, skin, sea, bottom);
    return status;
}

/* The pop-up's value, in the gold of its label, where the panel stands. */
static int checkMultiplier(SDL_Surface* rgba) {
    const int w = rgba->w, h = rgba->h;
    long gold = 0;
    for (int y = h * 2 / 5; y < h * 11 / 20; ++y) {
        const unsigned char* row = (const unsigned char*)rgba->pixels + (size_t)y * rgba->pitch;
        for (int x = w * 7 / 20; x < w * 13 / 20; ++x)
            if (near(row + 4 * x, 255, 210, 0, 30)) ++gold;
    }
    if (gold < 400) {
        fprintf(stderr, "screenshot_check: no multiplier value (%ld gold pixels in the middle)\n", gold);
        return 1;
    }
    printf("screenshot_check: multiplier value %ld gold pixels\n", gold);
    return 0;
}

int main(int argc, char** argv) {
    const int run = argc == 3 && strcmp(argv[1], "--run") == 0;
    const int multiplier = argc == 3 && strcmp(argv[1], "--multiplier") == 0;
    if (argc != 2 && !run && !multiplier) {
        fprintf(stderr, "usage: screenshot_check [--run | --multiplier] FILE.png\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[argc - 1]);
    if (!loaded) {
        fprintf(stderr, "screenshot_check: can not read %s: %s\n", argv[argc - 1], IMG_GetError());
        return 1;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return 1;
    if (run || multiplier) {
        const int status = run ? checkRun(rgba) : checkMultiplier(rgba);
        SDL_FreeSurface(rgba);
        return status;
    }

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
