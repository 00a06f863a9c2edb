/*
 * Checks a printf-style text against typed arguments and only then formats it. parse walks the
 * text, parsePlaceholder decodes each percent sign into a Placeholder, and the argument kinds
 * asked for are collected by position. format compares that list with the arguments it was given,
 * and only after a full match does appendFormatted call snprintf, with a rebuilt conversion rather
 * than the text's own. signature runs the same parse and returns the kinds alone.
 */
#include "core/text/TextFormat.h"

#include <cstdio>
#include <cstring>

namespace {

using Kind = TextFormat::Arg::Kind;

struct Placeholder {
    std::size_t begin = 0; // offset of the '%' in the text
    std::size_t end = 0;   // one past the conversion character
    bool literalPercent = false;
    int position = 0; // 1-based when positional, 0 in the plain form
    Kind kind = Kind::Integer;
    std::string spec; // what snprintf gets, length modifier normalised
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads up to three digits; more is refused (no text needs a width of a thousand).
bool readNumber(const char* text, std::size_t& i, int& value, bool& present) {
    value = 0;
    // Kept apart from the value because a written zero differs from no digits at all: "%0$d" has a
    // position, and the caller refuses it for being below 1.
    present = false;
    int digits = 0;
    while (isDigit(text[i])) {
        if (++digits > 3) return false;
        value = value * 10 + (text[i] - '0');
        ++i;
        present = true;
    }
    return true;
}

// Decodes the placeholder whose '%' is at start; false means the whole text must be refused. For
// example "%2$-5.1f" gives position 2, kind Real and spec "%-5.1f", the position being left out
// because the caller picks the argument itself.
bool parsePlaceholder(const char* text, std::size_t start, Placeholder& out) {
    std::size_t i = start + 1;
    out = Placeholder{};
    out.begin = start;
    if (text[i] == '%') {
        out.literalPercent = true;
        out.end = i + 1;
        return true;
    }

    // A number followed by '$' is a position; otherwise the digits were the width.
    std::size_t digitsStart = i;
    int number = 0;
    bool present = false;
    if (!readNumber(text, i, number, present)) return false;
    if (present && text[i] == '$') {
        if (number < 1) return false;
        out.position = number;
        ++i;
    } else {
        // Going back matters for a leading zero: in "%05d" the digits were read as one number, but
        // the 0 has to be read again as a flag and the 5 as the width.
        i = digitsStart;
    }

    std::string flags;
    // strchr also finds the terminating zero of its list, so the end of the text needs its own
    // test, here and in the length loop below.
    while (text[i] != '\0' && std::strchr("-+ #0", text[i]))
        flags += text[i++];
    // A '*' would make snprintf take one more argument for the width, and none is passed.
    if (text[i] == '*') return false;
    std::size_t widthStart = i;
    if (!readNumber(text, i, number, present)) return false;
    std::string width(text + widthStart, i - widthStart);
    std::string precision;
    if (text[i] == '.') {
        ++i;
        if (text[i] == '*') return false;
        std::size_t precisionStart = i;
        if (!readNumber(text, i, number, present)) return false;
        precision = "." + std::string(text + precisionStart, i - precisionStart);
    }
    // Length modifiers say nothing here: the argument carries its own type.
    while (text[i] != '\0' && std::strchr("hlzjtLq", text[i]))
        ++i;

    const char conversion = text[i];
    if (conversion == '\0') return false;
    std::string head = "%" + flags + width + precision;
    if (std::strchr("diuxXoc", conversion)) {
        out.kind = Kind::Integer;
        // The ll matches the long long that Arg stores, so "%hd" and "%d" both become "%lld". For
        // c snprintf expects a plain int, so it gets no modifier.
        out.spec = conversion == 'c' ? head + "c" : head + "ll" + conversion;
    } else if (std::strchr("fFeEgG", conversion)) {
        out.kind = Kind::Real;
        out.spec = head + conversion;
    } else if (conversion == 's' || conversion == '@') {
        out.kind = Kind::Text;
        out.spec = head + "s";
    } else {
        return false; // %n, %p, %a and anything unknown
    }
    out.end = i + 1;
    return true;
}

// Splits the text into its placeholders and the argument kinds they ask for.
bool parse(const char* text, std::vector<Placeholder>& placeholders, std::vector<Kind>& kinds) {
    placeholders.clear();
    kinds.clear();
    if (!text) return false;
    int positional = 0;
    int plain = 0;
    std::vector<bool> seen;
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (text[i] != '%') continue;
        Placeholder p;
        if (!parsePlaceholder(text, i, p)) return false;
        // The loop's own increment then lands on the first character after the placeholder.
        i = p.end - 1;
        if (!p.literalPercent) {
            if (p.position > 0) {
                ++positional;
                const auto index = static_cast<std::size_t>(p.position - 1);
                if (index >= kinds.size()) {
                    // A position may arrive before the lower ones, as in "%2$s %1$d"; the slots in
                    // between hold a provisional kind and stay unseen until a placeholder names
                    // them. Positions have at most three digits, so the list never grows beyond
                    // 999.
                    kinds.resize(index + 1, Kind::Integer);
                    seen.resize(index + 1, false);
                }
                if (seen[index] && kinds[index] != p.kind) return false;
                kinds[index] = p.kind;
                seen[index] = true;
            } else {
                ++plain;
                kinds.push_back(p.kind);
                seen.push_back(true);
            }
        }
        placeholders.push_back(std::move(p));
    }
    if (positional > 0 && plain > 0) return false;
    // An unseen slot is a gap: "%3$d" alone makes three slots and uses one, so it is refused.
    for (bool used : seen)
        if (!used) return false;
    return true;
}

// Formats one argument into a small stack buffer first. snprintf returns the full length even when
// it had to cut, so a result of 100 characters leads to a second run into a buffer of 101, whose
// terminator is then dropped. A negative result adds nothing. The kind must already match the
// argument, since the switch goes by the placeholder alone.
void appendFormatted(std::string& out, const Placeholder& p, const TextFormat::Arg& arg) {
    char small[64];
    int n = 0;
    auto write = [&](char* buffer, std::size_t size) {
        switch (p.kind) {
        case Kind::Integer:
            if (p.spec.back() == 'c')
                return std::snprintf(buffer, size, p.spec.c_str(), static_cast<int>(arg.integer()));
            return std::snprintf(buffer, size, p.spec.c_str(), arg.integer());
        case Kind::Real:
            return std::snprintf(buffer, size, p.spec.c_str(), arg.real());
        case Kind::Text:
            return std::snprintf(buffer, size, p.spec.c_str(), arg.text());
        }
        return 0;
    };
    n = write(small, sizeof(small));
    if (n < 0) return;
    if (static_cast<std::size_t>(n) < sizeof(small)) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    write(big.data(), big.size());
    big.resize(static_cast<std::size_t>(n));
    out += big;
}

} // namespace

bool TextFormat::signature(const char* text, std::vector<Arg::Kind>& kinds) {
    std::vector<Placeholder> placeholders;
    if (parse(text, placeholders, kinds)) return true;
    // parse may have collected some kinds before it failed, so they are dropped.
    kinds.clear();
    return false;
}

bool TextFormat::format(const char* text, const Arg* args, std::size_t count, std::string& out) {
    // out is emptied before the text is read, so text must not point into out. Every refusal comes
    // before the first append, which keeps out empty when the result is false.
    out.clear();
    std::vector<Placeholder> placeholders;
    std::vector<Kind> kinds;
    if (!parse(text, placeholders, kinds) || kinds.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (args[i].kind() != kinds[i]) return false;

    // Start of the literal text not yet copied. With "%d m" and 5, an empty piece is copied, then
    // "5", and the append after the loop adds " m".
    std::size_t literalStart = 0;
    std::size_t next = 0; // argument of the next plain placeholder
    for (const auto& p : placeholders) {
        out.append(text + literalStart, p.begin - literalStart);
        literalStart = p.end;
        if (p.literalPercent) {
            out += '%';
            continue;
        }
        const std::size_t index = p.position > 0 ? static_cast<std::size_t>(p.position - 1) : next++;
        appendFormatted(out, p, args[index]);
    }
    out.append(text + literalStart);
    return true;
}
