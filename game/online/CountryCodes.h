#pragma once
// The countries a player may represent on the own leaderboard, in the order the country picker
// shows them: the biggest audiences first, then the rest in alphabetical order. A country is
// only its code; its flag is the image "<code>.png" on the search paths. Header only, so that
// the flag generator of tools/ draws one image per code without linking the game.
#include <cstddef>

namespace CountryCodes {

inline constexpr const char* kCodes[] = {
    "US", "CA", "RU", "GB", "AU", "FR", "DE", "IT", "ES", "JP", "KR", "IN", "TH", "ID", "PH", "VN", "AR",
    "BR", "MX", "UY", "SE", "NO", "FI", "PL", "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AN", "AO", "AQ",
    "AS", "AT", "AW", "AX", "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN",
    "BO", "BS", "BT", "BW", "BY", "BZ", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN", "CO",
    "CR", "CT", "CU", "CV", "CW", "CX", "CY", "CZ", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG", "EH",
    "ER", "ET", "EU", "FJ", "FK", "FM", "FO", "GA", "GD", "GE", "GG", "GH", "GI", "GL", "GM", "GN", "GQ",
    "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HN", "HR", "HT", "HU", "IC", "IE", "IL", "IM", "IQ", "IR",
    "IS", "JE", "JM", "JO", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KW", "KY", "KZ", "LA", "LB", "LC",
    "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML",
    "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MY", "MZ", "NA", "NC", "NE", "NF",
    "NG", "NI", "NL", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PK", "PN", "PR", "PS", "PT",
    "PW", "PY", "QA", "RE", "RO", "RS", "RW", "SA", "SB", "SC", "SD", "SG", "SH", "SI", "SK", "SL", "SM",
    "SN", "SO", "SR", "SS", "ST", "SV", "SX", "SY", "SZ", "TC", "TD", "TF", "TG", "TJ", "TK", "TL", "TM",
    "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UZ", "VA", "VC", "VE", "VG", "VI", "VU", "WF",
    "WS", "YE", "YT", "ZA", "ZM", "ZW",
};
inline constexpr size_t kCount = sizeof(kCodes) / sizeof(kCodes[0]);
static_assert(kCount == 244, "the picker lists 244 countries");

} // namespace CountryCodes
