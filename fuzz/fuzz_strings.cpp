// Strings files and the texts in them come from translators: the file reader and the checked
// formatter must take any bytes without crashing or reading past what they were given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/StringsFile.h"
#include "core/text/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string contents(reinterpret_cast<const char*>(data), size);
    const StringsFile::Table table = StringsFile::parse(contents);
    std::string out;
    std::vector<TextFormat::Arg::Kind> kinds;
    for (const auto& [key, text] : table) {
        TextFormat::signature(text.c_str(), kinds);
        TextFormat::format(text.c_str(), out, 42, "text", 2.5);
        TextFormat::format(text.c_str(), out, "text");
        TextFormat::format(text.c_str(), out);
    }
    // The raw bytes as one format text too (up to the first zero byte).
    TextFormat::format(contents.c_str(), out, -7, 3.0f, std::string("x"));
    return 0;
}
