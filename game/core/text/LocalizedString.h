#pragma once
// Screen texts by key, in the device language. The first lookup loads the language's strings
// file into a process-wide table; a key without a text comes back as the very pointer passed
// in, so a missing translation shows its key instead of failing. Game thread only.
#include <cstddef>
#include <string>

#include "core/text/TextFormat.h"

// The text for the key; owned by the table and valid until the next purge, so copy it at once.
const char* LocalizedString(const char* key);

// Empties the table; the next lookup loads the file of the language the device reports then.
void PurgeLocalizedStringCached();

// The text for the key with the arguments put in its placeholders. A text whose placeholders do
// not fit the arguments (a bad translation) is refused with one log line per key, and the
// English text is used instead; when that does not fit either, the key itself.
// For example: LocalizedFormat("GAME_OVER_DISTANCE", distance) with "%d m".
std::string localizedFormatArgs(const char* key, const TextFormat::Arg* args, std::size_t count);

template <typename... Args> std::string LocalizedFormat(const char* key, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return localizedFormatArgs(key, nullptr, 0);
    } else {
        const TextFormat::Arg packed[] = {TextFormat::Arg(args)...};
        return localizedFormatArgs(key, packed, sizeof...(Args));
    }
}
