/*
 * Picks the strings file for a language and turns such a file's text into a key-to-text table.
 * parse cuts the contents at each line feed and hands every piece to parseLine, which adds at most
 * one entry to the table passed in. No state is kept between calls, and a line that holds no entry
 * is skipped without telling the caller.
 */
#include "core/text/StringsFile.h"

namespace {

void stripLeading(std::string& s, const char* chars) {
    // When the string holds only the listed characters, the search gives npos and the erase
    // empties it.
    s.erase(0, s.find_first_not_of(chars));
}

void stripTrailing(std::string& s, const char* chars) {
    const auto last = s.find_last_not_of(chars);
    s.erase(last == std::string::npos ? 0 : last + 1);
}

} // namespace

const char* StringsFile::fileNameForLanguage(engine::LanguageType language) {
    switch (language) {
    case engine::LanguageType::French:
        return "Localized_fr.strings";
    case engine::LanguageType::Italian:
        return "Localized_it.strings";
    case engine::LanguageType::German:
        return "Localized_de.strings";
    case engine::LanguageType::Spanish:
        return "Localized_es.strings";
    case engine::LanguageType::Portuguese:
        return "Localized_pt-br.strings";
    default:
        return "Localized_en.strings";
    }
}

void StringsFile::parseLine(const std::string& line, Table& table) {
    // A comment marker anywhere drops the line, even inside a quoted text.
    if (line.find("/*") != std::string::npos) return;
    if (line.find("//") != std::string::npos) return;
    const auto equals = line.find('=');
    if (equals == std::string::npos) return;

    std::string key = line.substr(0, equals);
    std::string text = line.substr(equals + 1);
    stripLeading(key, " \t");
    stripTrailing(key, " \t");
    stripLeading(text, " \t");
    stripTrailing(text, " \t");
    stripLeading(key, "\"");
    stripTrailing(key, "\"");
    // This order lets files with CR LF line ends read as if they had LF alone.
    stripLeading(text, "\"");
    stripTrailing(text, "\n");
    stripTrailing(text, "\r");
    // The semicolon has to go before the quote: Text"; ends in a semicolon, so the closing quote
    // can only be stripped once that is gone.
    stripTrailing(text, ";");
    stripTrailing(text, "\"");

    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");

    table.emplace(std::move(key), std::move(text)); // the first occurrence wins
}

StringsFile::Table StringsFile::parse(const std::string& contents) {
    Table table;
    std::size_t start = 0;
    // The bound is inclusive: empty contents give one empty line, which adds nothing. Without a
    // final line feed, end becomes the size and start then passes it.
    while (start <= contents.size()) {
        auto end = contents.find('\n', start);
        if (end == std::string::npos) end = contents.size();
        parseLine(contents.substr(start, end - start), table);
        start = end + 1;
    }
    return table;
}
