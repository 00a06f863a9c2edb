#include "core/text/NumberFormat.h"

#include <cstdio>

#include "engine/platform/Application.h"

std::string NumberFormat::formatInteger(int value) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", value);
    const std::string plain(digits);
    const char separator =
        engine::Application::getInstance()->getCurrentLanguage() == engine::LanguageType::English ? ',' : '.';
    const std::size_t sign = value < 0 ? 1 : 0;
    std::string out;
    out.reserve(plain.size() + plain.size() / 3);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A separator before position i when i is a multiple of three from the right end and a
        // digit stays on its left.
        if (i > sign && (plain.size() - i) % 3 == 0) out += separator;
        out += plain[i];
    }
    return out;
}

std::string NumberFormat::formatSeconds(int seconds) {
    // Whole-number arithmetic: the same result as in floats for every duration a float holds
    // exactly, and still exact beyond.
    const long long total = seconds > 0 ? seconds : 0;
    const long long d = total / 86400;
    const long long h = total % 86400 / 3600;
    const long long m = total % 3600 / 60;
    const long long s = total % 60;
    char out[48];
    if (d >= 1)
        std::snprintf(out, sizeof(out), "%lldD%lldH%lldM%lldS", d, h, m, s);
    else if (h >= 1)
        std::snprintf(out, sizeof(out), "%lldH%lldM%lldS", h, m, s);
    else if (m >= 1)
        std::snprintf(out, sizeof(out), "%lldM%lldS", m, s);
    else
        std::snprintf(out, sizeof(out), "%lldS", s);
    return out;
}
