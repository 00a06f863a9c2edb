#pragma once
// The variant value of property lists, the parameter table and the settings store.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>; // byte-wise key order: deterministic output

class Value {
public:
    enum class Type { None, Bool, Int, Float, Double, String, Vector, Map };

    static const Value Null;

    Value() = default;
    explicit Value(bool v) : _type(Type::Bool) { _u.b = v; }
    explicit Value(int v) : _type(Type::Int) { _u.i = v; }
    explicit Value(float v) : _type(Type::Float) { _u.f = v; }
    explicit Value(double v) : _type(Type::Double) { _u.d = v; }
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::None; }

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // A non-container gives an empty container.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access: a value that is not of that kind becomes an empty one first.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void reset();
    void copyFrom(const Value& other);

    Type _type = Type::None;
    union {
        bool b;
        int i;
        float f;
        double d;
    } _u{};
    std::string _s;
    std::unique_ptr<ValueVector> _vec;
    std::unique_ptr<ValueMap> _map;
};

// Lookups that leave the map untouched (operator[] inserts None).
const Value& valueForKey(const ValueMap& map, const std::string& key);

} // namespace engine
