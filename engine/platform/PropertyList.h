#pragma once
// XML property lists: the reader and writer behind FileUtils and the settings store.
//
// Reader: dict, array, string, integer, real, true, false. Integers that fit in 32 bits
// become Int, larger ones Double; reals become Double ("+-5" and the like are refused); date
// and data entries are dropped. Only the five XML entities and numeric character references
// are expanded (anything else after '&' stays as written). A character XML forbids (NUL, other
// control characters, surrogates, U+FFFE, U+FFFF, malformed UTF-8), raw or as a reference, is
// dropped with one log line per document, so a stored text is never cut short nor its file
// lost. A DOCTYPE with an internal subset is refused (a plain one is ignored and never
// fetched), and containers nested deeper than kMaxDepth are refused. Any fault gives false, an
// empty result and one log line naming `source`.
//
// Writer: the same subset, keys in byte-wise order, reals in the shortest form that reads back
// the same value, text XML-escaped. None values are left out. What XML 1.0 cannot carry (control
// characters other than tab, newline and carriage return, malformed UTF-8, surrogates, U+FFFE,
// U+FFFF) is dropped from strings and keys with one log line per document.
//
// Known limits against standard readers: hexadecimal and wider than 64-bit integers, date and
// data entries, and unknown entities are not read as they would.
#include <cstddef>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class PropertyList {
public:
    static constexpr int kMaxDepth = 64;

    // Thread-safe; `source` only names the input in the log line. With `error` given, the
    // fault is described there instead of logged (for callers that log their own line).
    static bool parseMap(const void* bytes, size_t size, ValueMap& out, const std::string& source,
                         std::string* error = nullptr);
    static bool parseVector(const void* bytes, size_t size, ValueVector& out, const std::string& source,
                            std::string* error = nullptr);

    static std::string writeMap(const ValueMap& map);
    static std::string writeVector(const ValueVector& vector);
};

} // namespace engine
