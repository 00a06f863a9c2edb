#include "core/text/LocalizedString.h"

#include <set>

#include "core/text/StringsFile.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"

namespace {

struct LoadedTable {
    StringsFile::Table table;
    bool missingReported = false; // a missing file is retried at each lookup but told once
};

LoadedTable gCurrent;
LoadedTable gEnglish; // only loaded when a translation has to be replaced
std::set<std::string> gRefusedKeys;

void load(LoadedTable& loaded, const char* fileName) {
    static const bool hooked = [] {
        // A fresh director forgets the texts, so the next lookup reads the language then in force.
        engine::Director::getInstance()->addCacheHooks("localizedStrings", nullptr,
                                                       [] { PurgeLocalizedStringCached(); });
        return true;
    }();
    (void)hooked;
    auto* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathFor(fileName);
    if (!path.empty()) loaded.table = StringsFile::parse(files->readText(path));
    if (loaded.table.empty() && !loaded.missingReported) {
        engine::log("Strings: %s %s; texts show their keys", fileName,
                    path.empty() ? "not found" : "holds no entry");
        loaded.missingReported = true;
    }
}

// The text of a table, or null when the key has none (or an empty one).
const char* find(LoadedTable& loaded, const char* fileName, const char* key) {
    if (loaded.table.empty()) load(loaded, fileName);
    const auto it = loaded.table.find(key);
    if (it == loaded.table.end() || it->second.empty()) return nullptr;
    return it->second.c_str();
}

const char* currentFileName() {
    return StringsFile::fileNameForLanguage(engine::Application::getInstance()->getCurrentLanguage());
}

} // namespace

const char* LocalizedString(const char* key) {
    if (!key) return "";
    const char* text = find(gCurrent, currentFileName(), key);
    return text ? text : key;
}

void PurgeLocalizedStringCached() {
    gCurrent = LoadedTable{};
    gEnglish = LoadedTable{};
    gRefusedKeys.clear();
}

std::string localizedFormatArgs(const char* key, const TextFormat::Arg* args, std::size_t count) {
    if (!key) return "";
    const char* text = LocalizedString(key);
    if (text == key) return key; // no text at all: the key, as with LocalizedString
    std::string out;
    if (TextFormat::format(text, args, count, out)) return out;

    const char* english =
        find(gEnglish, StringsFile::fileNameForLanguage(engine::LanguageType::English), key);
    const bool englishFits = english && TextFormat::format(english, args, count, out);
    if (gRefusedKeys.insert(key).second) {
        engine::log("Strings: the text of %s does not fit its %zu argument(s); showing %s", key, count,
                    englishFits ? "the English text" : "the key");
    }
    return englishFits ? out : std::string(key);
}
