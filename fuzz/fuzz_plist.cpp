// Property-list reader: never crashes, and whatever it reads survives a write and a re-read.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using engine::Value;

namespace {

// Value's == says NaN differs from itself; here a NaN read back as NaN is the same value.
bool same(const Value& a, const Value& b) {
    // Types must match exactly first; containers are then compared element by element through this
    // function, so a NaN nested at any depth still counts as unchanged.
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case Value::Type::Double: {
        double x = a.asDouble();
        double y = b.asDouble();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    case Value::Type::Vector: {
        const auto& x = a.asValueVector();
        const auto& y = b.asValueVector();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i) {
            if (!same(x[i], y[i])) return false;
        }
        return true;
    }
    case Value::Type::Map: {
        const auto& x = a.asValueMap();
        const auto& y = b.asValueMap();
        if (x.size() != y.size()) return false;
        // Both maps are walked in step, so entries must come in the same order; the size check
        // above keeps `j` from running past its end.
        for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
            if (i->first != j->first || !same(i->second, j->second)) return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogToStderr(false);
        return true;
    }();
    (void)quiet;

    engine::ValueMap map = engine::FileUtils::getInstance()->parseValueMap(data, size);
    if (!map.empty()) {
        // The written text must parse and give the same values: a lost key, a changed type or a
        // rounded number aborts. An empty map is skipped, because parseValueMap hands back just
        // the map, with no flag to tell failure from emptiness.
        std::string text = engine::PropertyList::writeMap(map);
        engine::ValueMap back;
        if (!engine::PropertyList::parseMap(text.data(), text.size(), back, "rewrite") ||
            !same(Value(map), Value(back))) {
            std::abort();
        }
    }
    engine::ValueVector vec;
    // The same bytes are tried again with an array at the root, since a list that is not a map
    // would get no round trip above.
    if (engine::PropertyList::parseVector(data, size, vec, "fuzz") && !vec.empty()) {
        std::string text = engine::PropertyList::writeVector(vec);
        engine::ValueVector back;
        if (!engine::PropertyList::parseVector(text.data(), text.size(), back, "rewrite") ||
            !same(Value(vec), Value(back))) {
            std::abort();
        }
    }
    return 0;
}
