#include <cstdio>

#include "engine/Engine.h"

int main() {
    engine::log("skerrin: host placeholder");
    return 0;
}
