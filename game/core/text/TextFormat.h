#pragma once
// printf-style formatting of texts that come from outside the code (translations), checked
// against the types of the arguments before anything is read. A text whose placeholders do not
// fit the arguments is refused, so a bad translation can never read garbage or crash.
//
// Accepted placeholders: %% (a literal percent sign) and
//   %[n$][flags][width][.precision][length]conversion
// with the conversions d i u x X o c (integer arguments), f F e E g G (floating-point
// arguments) and s @ (text arguments). Flags are any of "-+ #0", width and precision at most
// three digits, length modifiers (hh h l ll z j t L q) are accepted and ignored: the argument's
// own type decides. Either every placeholder is positional ("%2$s") or none is. Every argument
// must be used: in the plain form the number of placeholders equals the number of arguments;
// in the positional form each index is from 1 to the count, every argument is referred to at
// least once, and an index used twice is used with the same kind.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

class TextFormat {
public:
    // One argument, taken by kind. Texts are copied, so an argument may outlive what it was
    // made from.
    class Arg {
    public:
        enum class Kind { Integer, Real, Text };

        template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
        Arg(T value) : _kind(Kind::Integer) { // NOLINT: implicit by design
            if constexpr (std::is_signed_v<T>)
                _integer = static_cast<long long>(value);
            else
                _integer = static_cast<long long>(static_cast<unsigned long long>(value));
        }
        template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
        Arg(T value) : Arg(static_cast<std::underlying_type_t<T>>(value)) {}     // NOLINT
        Arg(float value) : _kind(Kind::Real), _real(value) {}                    // NOLINT
        Arg(double value) : _kind(Kind::Real), _real(value) {}                   // NOLINT
        Arg(const char* value) : _kind(Kind::Text), _text(value ? value : "") {} // NOLINT
        Arg(std::string value) : _kind(Kind::Text), _text(std::move(value)) {}   // NOLINT

        Kind kind() const { return _kind; }
        long long integer() const { return _integer; }
        double real() const { return _real; }
        const char* text() const { return _text.c_str(); }

    private:
        Kind _kind;
        long long _integer = 0;
        double _real = 0.0;
        std::string _text;
    };

    // Formats into out and returns true; on a mismatch returns false and leaves out empty.
    // Logs nothing: the caller knows which text it was and says so.
    static bool format(const char* text, const Arg* args, std::size_t count, std::string& out);

    // The kinds of the arguments the text asks for, in argument order; false when the text is
    // malformed (an unknown conversion, mixed forms, a gap in the positions, a '*' width).
    static bool signature(const char* text, std::vector<Arg::Kind>& kinds);

    template <typename... Args> static bool format(const char* text, std::string& out, const Args&... args) {
        if constexpr (sizeof...(Args) == 0) {
            return format(text, nullptr, 0, out);
        } else {
            const Arg packed[] = {Arg(args)...};
            return format(text, packed, sizeof...(Args), out);
        }
    }
};
