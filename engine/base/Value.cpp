/*
 * Implements a variant that holds nothing, a bool, a number, a string, a list or a map, and
 * converts between them on reading. The type tag decides which member counts: scalars share a
 * union, while lists and maps sit behind owning pointers that are set whenever the tag names them.
 * Readers don't fail; a value that can't be converted gives zero, false or an empty result. Copies
 * are deep, and moves leave the source as None.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

int clampToInt(double v) {
    // NaN passes neither range test below, and casting it to int is undefined.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v); // truncates toward zero
}

// strtol/strtod are locale-dependent for the decimal point only; we never change the locale.
int parseInt(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(p, &end, 10);
    // No digits at the start gives 0, while trailing text is ignored: "12px" is 12. Values beyond
    // int are pinned to its limits, so "99999999999" becomes 2147483647.
    if (end == p) return 0;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double parseDouble(const std::string& s) {
    const char* p = s.c_str();
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p) return 0.0;
    return v;
}

// Only `a` is lowered, and only A to Z, so `b` must be given in lower case.
bool equalsIgnoreCase(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// to_chars without a precision writes the fewest digits that read back to the same value. Keeping
// the type F matters: 0.1f gives "0.1", but widened to double first it would give
// "0.10000000149011612".
template <typename F> std::string shortest(F v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    return std::string(buf, res.ptr);
}
} // namespace

Value::Value(const char* v) : _type(Type::String), _s(v ? v : "") {}
Value::Value(std::string v) : _type(Type::String), _s(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::Vector), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::Map), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) {
    copyFrom(other);
}

Value::Value(Value&& other) noexcept
    : _type(other._type), _u(other._u), _s(std::move(other._s)), _vec(std::move(other._vec)),
      _map(std::move(other._map)) {
    // The source's pointers are empty now, so a tag left at Vector or Map would make its readers
    // dereference null.
    other._type = Type::None;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copies before anything of this value is released, because `other` may live inside it, as
        // in v = v.asValueVector()[0].
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _u = other._u;
        _s = std::move(other._s);
        _vec = std::move(other._vec);
        _map = std::move(other._map);
        other._type = Type::None;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    _type = Type::None;
    _s.clear();
    _vec.reset();
    _map.reset();
}

// Expects _vec and _map to be empty, as they are in the copy constructor: it fills them but
// doesn't clear them. Nested values are copied in turn, so the two trees share nothing.
void Value::copyFrom(const Value& other) {
    _type = other._type;
    _u = other._u;
    _s = other._s;
    if (other._vec) _vec = std::make_unique<ValueVector>(*other._vec);
    if (other._map) _map = std::make_unique<ValueMap>(*other._map);
}

bool Value::asBool() const {
    switch (_type) {
    case Type::Bool:
        return _u.b;
    case Type::Int:
        return _u.i != 0;
    case Type::Float:
        return _u.f != 0.0f;
    case Type::Double:
        return _u.d != 0.0;
    case Type::String:
        if (equalsIgnoreCase(_s, "true") || equalsIgnoreCase(_s, "yes")) return true;
        // Other texts count by their number: "1" is true, "0" and "abc" are false.
        return parseDouble(_s) != 0.0;
    default:
        return false;
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::Bool:
        return _u.b ? 1 : 0;
    case Type::Int:
        return _u.i;
    case Type::Float:
        return clampToInt(static_cast<double>(_u.f));
    case Type::Double:
        return clampToInt(_u.d);
    case Type::String:
        // Reads whole digits only, so "1e3" is 1 here but 1000 through asDouble.
        return parseInt(_s);
    default:
        return 0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (_type) {
    case Type::Bool:
        return _u.b ? 1.0 : 0.0;
    case Type::Int:
        return static_cast<double>(_u.i);
    case Type::Float:
        return static_cast<double>(_u.f);
    case Type::Double:
        return _u.d;
    case Type::String:
        return parseDouble(_s);
    default:
        return 0.0;
    }
}

std::string Value::asString() const {
    switch (_type) {
    case Type::Bool:
        return _u.b ? "true" : "false";
    case Type::Int:
        return std::to_string(_u.i);
    case Type::Float:
        return shortest(_u.f);
    case Type::Double:
        return shortest(_u.d);
    case Type::String:
        return _s;
    default:
        return "";
    }
}

const ValueVector& Value::asValueVector() const {
    // The fallback is one shared constant, so the reference stays valid and no list is created by
    // reading.
    return _type == Type::Vector ? *_vec : kEmptyVector;
}
const ValueMap& Value::asValueMap() const {
    return _type == Type::Map ? *_map : kEmptyMap;
}

ValueVector& Value::asValueVector() {
    // Asking for write access changes the type: any other content is discarded and replaced by an
    // empty list. Check the type first if the old value matters.
    if (_type != Type::Vector) *this = Value(ValueVector{});
    return *_vec;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::Map) *this = Value(ValueMap{});
    return *_map;
}

bool Value::operator==(const Value& other) const {
    // No conversion between types: Int 1 and Double 1.0 are unequal.
    if (_type != other._type) return false;
    switch (_type) {
    case Type::None:
        return true;
    case Type::Bool:
        return _u.b == other._u.b;
    case Type::Int:
        return _u.i == other._u.i;
    case Type::Float:
        return _u.f == other._u.f;
    case Type::Double:
        return _u.d == other._u.d;
    case Type::String:
        return _s == other._s;
    case Type::Vector:
        // Compares the contents element by element, not the pointers.
        return *_vec == *other._vec;
    case Type::Map:
        return *_map == *other._map;
    }
    return false;
}

const Value& valueForKey(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    // Nothing is inserted for a missing key. The reference points into the map, so it lasts only
    // as long as the entry does.
    return it == map.end() ? Value::Null : it->second;
}

} // namespace engine
