#pragma once
// The per-language strings files: one "KEY" = "Text"; entry a line, read byte for byte.
#include <map>
#include <string>

#include "engine/platform/Application.h"

class StringsFile {
public:
    using Table = std::map<std::string, std::string>;

    // "Localized_fr.strings" and so on; English for every language without a file of its own.
    static const char* fileNameForLanguage(engine::LanguageType language);

    // Reads the entries of a whole file's text. Lines holding "/*" or "//", and lines without
    // "=", are skipped; the first "=" splits key and text; "\n" (backslash, n) becomes a line
    // break; when a key occurs twice the first text stays.
    static Table parse(const std::string& contents);

    // Adds the entry of one line to the table, if the line holds one and its key is new.
    static void parseLine(const std::string& line, Table& table);
};
