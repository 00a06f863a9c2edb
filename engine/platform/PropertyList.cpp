/*
 * Reads XML property lists into Value trees and writes them back. Reading lets pugixml build the
 * document, checks its outer shape in parseRoot, then lets Reader descend through dictionaries and
 * arrays; the first fault ends the parse and travels up as false, and Report sends its text to the
 * log or to the caller's string. Writing walks the Value tree and appends to one string. Both
 * directions filter characters through the same UTF-8 decoder and the same XML character test, and
 * count what they drop for one log line per document.
 */
#include "engine/platform/PropertyList.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace {

// No entity beyond the five and numeric references is ever expanded (pugixml has no
// DTD support at all, and the references are expanded here, see expandReferences); the
// DOCTYPE node is kept only so that an internal subset can be refused. Fragment mode keeps
// stray top-level text visible so it can be refused too.
constexpr unsigned kParseOptions =
    pugi::parse_cdata | pugi::parse_eol | pugi::parse_doctype | pugi::parse_ws_pcdata | pugi::parse_fragment;

// An empty string counts as blank. Indentation between elements reaches the reader as text nodes,
// and this test separates it from stray words.
bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    }
    return true;
}

// CDATA counts as text too, so words wrapped in it are refused between elements just like plain
// ones.
bool isTextNode(const pugi::xml_node& n) {
    return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata;
}

// An internal subset is a '[' outside the quoted identifiers.
bool hasInternalSubset(const char* doctype) {
    // Holds the open quote character, or 0 outside quotes. Only the same character closes it, so
    // an apostrophe inside double quotes changes nothing, and neither does a '[' inside an
    // identifier.
    char quote = 0;
    for (const char* p = doctype; *p; ++p) {
        if (quote) {
            if (*p == quote) quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '[') {
            return true;
        }
    }
    return false;
}

// Strips just the four XML blanks, independent of the locale. Text made only of blanks gives an
// empty string, as the second loop stops at b.
std::string trimmed(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// Reads a whole number text, blanks around it allowed, without regard to the locale. False means
// that the text is not a number.
bool parseDouble(const std::string& text, double& out) {
    std::string t = trimmed(text);
    const char* b = t.data();
    const char* e = b + t.size();
    if (b != e && *b == '+') {
        // from_chars does not accept a leading plus, so it is skipped by hand. Without the check
        // that follows, "+-5" would then pass as -5.
        ++b;
        if (b != e && (*b == '-' || *b == '+')) return false; // "+-5"
    }
    if (b == e) return false;
    auto res = std::from_chars(b, e, out);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on range errors; strtod's answer (inf or a
        // denormal) is what the text means. Our own text never reaches here.
        out = std::strtod(t.c_str(), nullptr);
        return true;
    }
    // The whole text must be used up: for "1.5x" the conversion succeeds but stops at the x, and
    // the text is refused.
    return res.ec == std::errc() && res.ptr == e;
}

// What XML 1.0 lets a document carry.
bool isXmlChar(unsigned long c) {
    if (c < 0x20) return c == 0x9 || c == 0xA || c == 0xD;
    if (c < 0xD800) return true;
    if (c < 0xE000) return false; // surrogates
    if (c < 0xFFFE) return true;
    // Values 0xFFFE and 0xFFFF fall through to here and fail, as they lie below 0x10000.
    return c >= 0x10000 && c <= 0x10FFFF;
}

// Expects a code that isXmlChar accepted, so four bytes are always enough. For U+20AC the
// three-byte branch gives 0xE2 (the top 4 bits, 2), 0x82 (the next 6 bits, 2) and 0xAC (the low 6
// bits, 0x2C).
void appendUtf8(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `p` (shortest form only); false for a malformed one, with
// `length` the bytes to skip.
bool decodeUtf8(const unsigned char* p, size_t left, unsigned long& c, size_t& length) {
    // Set before any check, so every failing return skips exactly one byte and the caller's loop
    // always moves forward and can pick up again at the next good character.
    length = 1;
    const unsigned char b = p[0];
    if (b < 0x80) {
        c = b;
        return true;
    }
    size_t need;
    unsigned long min;
    if ((b & 0xE0) == 0xC0) {
        // need is the number of continuation bytes, c starts with the payload bits of the lead
        // byte, and min is the smallest code that really needs this length.
        need = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        need = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        need = 3, c = b & 0x07, min = 0x10000;
    } else {
        // Either a continuation byte without a lead, or a lead byte of 0xF8 and above, which UTF-8
        // does not use.
        return false;
    }
    // Keeps a sequence cut off at the end of the text from being read past its end.
    if (left < need + 1) return false;
    for (size_t i = 1; i <= need; ++i) {
        if ((p[i] & 0xC0) != 0x80) return false;
        c = (c << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms: 0xC0 0x80 decodes to 0, below the minimum 0x80. Surrogates do pass
    // here and are caught by isXmlChar, so they are reported by code and skipped as one sequence.
    if (c < min || c > 0x10FFFF) return false;
    length = need + 1;
    return true;
}

// Expands the five entities and numeric references of a text node. Anything else after '&'
// stays as written. A reference to a character XML forbids (NUL, other control characters,
// surrogates, U+FFFE, U+FFFF) is dropped and counted: a NUL would cut the string short.
void expandReferences(const char* s, std::string& out, int& dropped, std::string& firstDropped) {
    static const struct {
        const char* name;
        char ch;
    } kEntities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    while (*s) {
        if (*s != '&') {
            out += *s++;
            continue;
        }
        const char* semi = std::strchr(s + 1, ';');
        if (!semi) {
            // With no semicolon left in the text, this '&' cannot start a reference and is copied
            // as it stands.
            out += *s++;
            continue;
        }
        // The semicolon found may belong to a later reference. In "a & b &lt;" the first name is "
        // b &lt", which matches nothing, so only the '&' is copied and the scan goes on to find
        // "&lt;" by itself.
        const std::string name(s + 1, semi);
        bool expanded = false;
        for (const auto& e : kEntities) {
            if (name == e.name) {
                out += e.ch;
                expanded = true;
                break;
            }
        }
        if (!expanded && name.size() >= 2 && name[0] == '#') {
            // XML knows only the lower-case x. "&#X41;" is tried as decimal, fails at the X and
            // stays as written.
            const bool hex = name[1] == 'x';
            const char* digits = name.c_str() + (hex ? 2 : 1);
            const char* end = name.c_str() + name.size();
            unsigned long code = 0;
            auto res = std::from_chars(digits, end, code, hex ? 16 : 10);
            // All digits must be used up and there must be at least one. A number too large for
            // the type still counts as a reference, so it is dropped as a forbidden character
            // instead of being left in the text.
            if (digits != end && res.ptr == end &&
                (res.ec == std::errc() || res.ec == std::errc::result_out_of_range)) {
                expanded = true;
                if (res.ec == std::errc() && isXmlChar(code)) {
                    appendUtf8(out, code);
                } else {
                    // Only the first dropped reference is kept by name, for the log; the others
                    // just raise the count.
                    if (dropped++ == 0) firstDropped = "&" + name + ";";
                }
            }
        }
        if (!expanded) {
            out += *s++;
            continue;
        }
        // Continues behind the semicolon, so produced text is never expanded again: "&amp;lt;"
        // becomes "&lt;" and not "<".
        s = semi + 1;
    }
}

// Copies raw text, leaving out what XML forbids (control characters, malformed UTF-8 and the
// like), which standard readers refuse and our writer would drop: what is read writes back whole.
void keepXmlChars(const char* s, std::string& out, int& dropped, std::string& firstDropped) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const size_t size = std::strlen(s);
    for (size_t i = 0; i < size;) {
        unsigned long c = 0;
        size_t length = 1;
        const bool wellFormed = decodeUtf8(p + i, size - i, c, length);
        // Accepted characters are copied as their original bytes. Anything else is left out and
        // counted, and the first one is described for the log.
        if (wellFormed && isXmlChar(c)) {
            out.append(s + i, length);
        } else if (dropped++ == 0) {
            char what[32];
            if (wellFormed) {
                std::snprintf(what, sizeof(what), "U+%04lX", c);
            } else {
                std::snprintf(what, sizeof(what), "the byte 0x%02X", p[i]);
            }
            firstDropped = what;
        }
        // One byte after a malformed sequence, the whole sequence otherwise, so a forbidden but
        // well-formed character counts once and not per byte.
        i += length;
    }
}

// Turns one element tree into a Value by mutual recursion between value(), dict() and array(). A
// reader serves a single document, as its error and its count of dropped characters are never
// reset.
class Reader {
public:
    bool fail(const char* what, const char* detail = "") {
        // Only the first message is kept, the one closest to the fault. It returns false so that
        // callers can report and leave in one statement.
        if (_error.empty()) {
            _error = what;
            _error += detail;
        }
        return false;
    }
    const std::string& error() const { return _error; }
    int droppedReferences() const { return _dropped; }
    const std::string& firstDroppedReference() const { return _firstDropped; }

    // `present` is false for skipped entries (date, data).
    bool value(const pugi::xml_node& node, int depth, Value& out, bool& present) {
        present = true;
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) {
            // Only containers count as levels. The top value is at depth 1, so a chain of exactly
            // kMaxDepth nested containers still passes; the limit also bounds the recursion.
            if (depth > PropertyList::kMaxDepth) return fail("nesting deeper than 64 levels");
            ValueMap map;
            if (!dict(node, depth, map)) return false;
            out = Value(std::move(map));
            return true;
        }
        if (std::strcmp(name, "array") == 0) {
            if (depth > PropertyList::kMaxDepth) return fail("nesting deeper than 64 levels");
            ValueVector vec;
            if (!array(node, depth, vec)) return false;
            out = Value(std::move(vec));
            return true;
        }
        if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            // The content is read and thrown away, but still checked: an element inside a date or
            // data entry fails the document.
            std::string ignored;
            present = false;
            return text(node, ignored);
        }
        std::string t;
        if (!text(node, t)) return false;
        if (std::strcmp(name, "string") == 0) {
            out = Value(std::move(t));
            return true;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // "<true/>" and "<true> </true>" are both accepted; a word inside is a fault, since it
            // would otherwise be lost silently.
            if (!isBlank(t.c_str())) return fail("text inside <", name);
            out = Value(name[0] == 't');
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return integer(t, out);
        if (std::strcmp(name, "real") == 0) {
            double d = 0.0;
            if (!parseDouble(t, d)) return fail("bad real ", t.c_str());
            out = Value(d);
            return true;
        }
        return fail("unknown element <", name);
    }

private:
    // Joins all text parts of an element, so text split by a CDATA section comes out as one
    // string. A nested element is an error.
    bool text(const pugi::xml_node& node, std::string& out) {
        for (const pugi::xml_node& c : node.children()) {
            if (c.type() == pugi::node_pcdata) {
                std::string raw;
                // Raw characters are filtered before references are expanded, as each step drops
                // and counts its own kind. CDATA takes only the first step, because "&lt;" inside
                // it is literal text.
                keepXmlChars(c.value(), raw, _dropped, _firstDropped);
                expandReferences(raw.c_str(), out, _dropped, _firstDropped);
            } else if (c.type() == pugi::node_cdata) {
                keepXmlChars(c.value(), out, _dropped, _firstDropped);
            } else if (c.type() == pugi::node_element) {
                return fail("element inside <", node.name());
            }
        }
        return true;
    }

    // Checks the form by hand first: an optional sign and then digits only. So "12.0", "0x10" and
    // a lone "-" are refused as integers.
    bool integer(const std::string& raw, Value& out) {
        std::string t = trimmed(raw);
        const char* b = t.data();
        const char* e = b + t.size();
        const char* digits = b;
        if (digits != e && (*digits == '-' || *digits == '+')) ++digits;
        if (digits == e) return fail("bad integer ", t.c_str());
        for (const char* p = digits; p != e; ++p) {
            if (*p < '0' || *p > '9') return fail("bad integer ", t.c_str());
        }
        long long v = 0;
        auto res = std::from_chars(*b == '+' ? b + 1 : b, e, v);
        // Values that fit an int become one. Larger ones are kept as a double instead of being
        // refused or wrapped: 3000000000 reads as 3000000000.0, though beyond 2^53 the last digits
        // may be rounded.
        if (res.ec == std::errc() && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max()) {
            out = Value(static_cast<int>(v));
            return true;
        }
        double d = 0.0;
        parseDouble(t, d);
        out = Value(d);
        return true;
    }

    bool dict(const pugi::xml_node& node, int depth, ValueMap& out) {
        // The siblings are walked by hand because each round takes two elements, a key and its
        // value.
        pugi::xml_node c = node.first_child();
        while (c) {
            if (isTextNode(c)) {
                if (!isBlank(c.value())) return fail("text outside an element in <dict>");
                c = c.next_sibling();
                continue;
            }
            if (c.type() != pugi::node_element) {
                c = c.next_sibling();
                continue;
            }
            if (std::strcmp(c.name(), "key") != 0) return fail("expected <key>, found <", c.name());
            std::string key;
            if (!text(c, key)) return false;
            pugi::xml_node v = c.next_sibling();
            while (v && v.type() != pugi::node_element) {
                if (isTextNode(v) && !isBlank(v.value())) return fail("text outside an element in <dict>");
                v = v.next_sibling();
            }
            // Two keys in a row mean that the first has no value. Without this check the second
            // key would be taken for the value, and the pairs after it would shift.
            if (!v || std::strcmp(v.name(), "key") == 0) return fail("no value for key ", key.c_str());
            Value value;
            bool present = true;
            if (!this->value(v, depth + 1, value, present)) return false;
            // A repeated key keeps its last value. A skipped date or data entry stores nothing, so
            // an earlier value under the same key stays.
            if (present) out[key] = std::move(value);
            // Resumes behind the value, not behind the key, which would read the value as the next
            // key.
            c = v.next_sibling();
        }
        return true;
    }

    bool array(const pugi::xml_node& node, int depth, ValueVector& out) {
        for (const pugi::xml_node& c : node.children()) {
            if (isTextNode(c)) {
                if (!isBlank(c.value())) return fail("text outside an element in <array>");
                continue;
            }
            if (c.type() != pugi::node_element) continue;
            Value value;
            bool present = true;
            if (!this->value(c, depth + 1, value, present)) return false;
            // Skipped entries leave no gap: a string, a date and another string give two elements,
            // with the second string at index 1.
            if (present) out.push_back(std::move(value));
        }
        return true;
    }

    std::string _error;
    int _dropped = 0;
    std::string _firstDropped;
};

// One line per fault: to the log, or to the caller's string.
class Report {
public:
    // Keeps the reference and the pointer as they are, so both must outlive the report. With a
    // null error pointer the faults go to the log.
    Report(const std::string& source, std::string* error) : _source(source), _error(error) {}
    bool operator()(const char* format, const char* detail = "", long long number = 0) const {
        char buffer[512];
        // Both arguments are always passed, whether the format uses them or not, so a format must
        // take the text first and the number second. Longer messages are cut at the buffer size.
        std::snprintf(buffer, sizeof(buffer), format, detail, number);
        if (_error) {
            *_error = buffer;
        } else {
            log("plist: %s %s", _source.c_str(), buffer);
        }
        // Always false, so a parser can report and fail in one return statement.
        return false;
    }

private:
    const std::string& _source;
    std::string* _error;
};

// Parses the document down to its one top-level value.
bool parseRoot(const void* bytes, size_t size, Value& out, const Report& report, const std::string& source) {
    if (!bytes || size == 0) {
        return report("is empty");
    }
    pugi::xml_document doc;
    // The encoding is detected from the bytes, and pugixml hands its text on as UTF-8, which the
    // character checks in Reader rely on.
    pugi::xml_parse_result res = doc.load_buffer(bytes, size, kParseOptions, pugi::encoding_auto);
    if (!res) {
        return report("is not well-formed XML (%s at %lld)", res.description(),
                      static_cast<long long>(res.offset));
    }
    pugi::xml_node root;
    // Fragment mode lets pugixml accept several top elements and loose text, so the rule of
    // exactly one document element is enforced here.
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_doctype) {
            if (hasInternalSubset(n.value())) {
                return report("refused: a DOCTYPE with declarations");
            }
        } else if (isTextNode(n)) {
            if (!isBlank(n.value())) {
                return report("has text outside the document element");
            }
        } else if (n.type() == pugi::node_element) {
            if (root) {
                return report("has more than one document element");
            }
            root = n;
        }
    }
    if (!root) {
        return report("has no document element");
    }
    // The <plist> wrapper is optional: a document whose root is directly a <dict> or an <array> is
    // read the same way.
    pugi::xml_node top = root;
    if (std::strcmp(root.name(), "plist") == 0) {
        // Reset to an empty node, which tests as false, so that the loop can detect both a second
        // value and a missing one.
        top = pugi::xml_node();
        for (const pugi::xml_node& c : root.children()) {
            if (isTextNode(c)) {
                if (!isBlank(c.value())) {
                    return report("has text outside an element in <plist>");
                }
            } else if (c.type() == pugi::node_element) {
                if (top) {
                    return report("holds more than one top value");
                }
                top = c;
            }
        }
        if (!top) {
            return report("holds no value");
        }
    }
    Reader reader;
    bool present = true;
    if (!reader.value(top, 1, out, present)) {
        return report("is malformed: %s", reader.error().c_str());
    }
    // The only value was a date or data entry, which the reader skips, so there is nothing to
    // return.
    if (!present) {
        return report("holds no value");
    }
    // Dropped characters are no failure. This line goes to the log even if the caller passed an
    // error string, since that string is meant for faults.
    if (reader.droppedReferences() > 0) {
        log("plist: %s holds %d character(s) XML forbids, first %s; dropped", source.c_str(),
            reader.droppedReferences(), reader.firstDroppedReference().c_str());
    }
    return true;
}

void indent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth), '\t');
}

// What a write dropped because XML cannot carry it: logged once per document.
struct Dropped {
    int count = 0;
    // A code point, or the raw byte when malformed is set; logDropped chooses its wording by that
    // flag.
    unsigned long first = 0;
    bool malformed = false; // the first was a malformed UTF-8 sequence
};

// Appends text as XML element content. Quotes are left alone, as nothing here is written into an
// attribute that would need them escaped.
void escaped(std::string& out, const std::string& text, Dropped& dropped) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        unsigned long c = 0;
        size_t length = 1;
        const bool wellFormed = decodeUtf8(p + i, size - i, c, length);
        if (!wellFormed || !isXmlChar(c)) {
            // Only the first loss is described, the rest are counted; the text around a dropped
            // character closes up.
            if (dropped.count++ == 0) {
                dropped.first = wellFormed ? c : p[i];
                dropped.malformed = !wellFormed;
            }
            i += length;
            continue;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            out += "&#13;"; // a raw one would fold into a line end when read
            break;
        default:
            // Copies the character's original bytes in one piece, so multi-byte characters stay
            // intact.
            out.append(text, i, length);
        }
        i += length;
    }
}

// Writes the shortest text that gives back the same value in its own type. Being a template
// matters: 0.1f comes out as 0.1, while widened to double first it would be 0.10000000149011612.
// The buffer is ample, as the longest such double takes 24 characters.
template <typename F> void real(std::string& out, F v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), v);
    out += "<real>";
    out.append(buf, res.ptr);
    out += "</real>\n";
}

// Declared ahead because the two container writers and writeValue call each other.
void writeValue(std::string& out, const Value& v, int depth, Dropped& dropped);

void writeMapBody(std::string& out, const ValueMap& map, int depth, Dropped& dropped) {
    if (map.empty()) {
        out += "<dict/>\n";
        return;
    }
    out += "<dict>\n";
    for (const auto& [key, value] : map) { // std::map: byte-wise sorted keys
        // XML property lists have no null, so the key is left out together with its value; a key
        // alone would be refused on reading.
        if (value.isNull()) continue;
        indent(out, depth + 1);
        out += "<key>";
        escaped(out, key, dropped);
        out += "</key>\n";
        indent(out, depth + 1);
        writeValue(out, value, depth + 1, dropped);
    }
    indent(out, depth);
    out += "</dict>\n";
}

void writeVectorBody(std::string& out, const ValueVector& vec, int depth, Dropped& dropped) {
    if (vec.empty()) {
        out += "<array/>\n";
        return;
    }
    out += "<array>\n";
    for (const Value& value : vec) {
        // Nulls are left out here too, which moves later elements forward: 1, null, 2 is written
        // as two entries.
        if (value.isNull()) continue;
        indent(out, depth + 1);
        writeValue(out, value, depth + 1, dropped);
    }
    indent(out, depth);
    out += "</array>\n";
}

// Expects the caller to have indented the line already, and ends it with a newline itself. depth
// is used only by containers, for their inner lines and closing tag.
void writeValue(std::string& out, const Value& v, int depth, Dropped& dropped) {
    switch (v.getType()) {
    case Value::Type::Bool:
        out += v.asBool() ? "<true/>\n" : "<false/>\n";
        break;
    case Value::Type::Int:
        out += "<integer>";
        out += std::to_string(v.asInt());
        out += "</integer>\n";
        break;
    case Value::Type::Float:
        real(out, v.asFloat());
        break;
    case Value::Type::Double:
        // Float and Double both become <real>, which the reader turns into a double, so a Float
        // does not keep its type through a round trip.
        real(out, v.asDouble());
        break;
    case Value::Type::String:
        out += "<string>";
        escaped(out, v.asString(), dropped);
        out += "</string>\n";
        break;
    case Value::Type::Vector:
        writeVectorBody(out, v.asValueVector(), depth, dropped);
        break;
    case Value::Type::Map:
        writeMapBody(out, v.asValueMap(), depth, dropped);
        break;
    case Value::Type::None:
        out += "<string></string>\n";
        break;
    }
}

// Carries no DOCTYPE. UTF-8 is declared because escaped() lets only well-formed UTF-8 through.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
const char kFooter[] = "</plist>\n";

void logDropped(const Dropped& dropped) {
    if (dropped.count == 0) return;
    if (dropped.malformed) {
        log("plist: dropped %d character(s) XML cannot carry while writing, first a malformed UTF-8 byte "
            "0x%02lX",
            dropped.count, dropped.first);
    } else {
        log("plist: dropped %d character(s) XML cannot carry while writing, first U+%04lX", dropped.count,
            dropped.first);
    }
}

} // namespace

bool PropertyList::parseMap(const void* bytes, size_t size, ValueMap& out, const std::string& source,
                            std::string* error) {
    // Cleared before anything can fail, so after a false return the caller holds an empty map and
    // never the content from before the call.
    out.clear();
    Value root;
    Report report(source, error);
    if (!parseRoot(bytes, size, root, report, source)) return false;
    // A sound document with another top value, an array or a string for instance, is still a
    // failure here.
    if (root.getType() != Value::Type::Map) return report("does not hold a dictionary");
    // Moved out of the local root, which spares a copy of the whole tree.
    out = std::move(root.asValueMap());
    return true;
}

// Works like parseMap for a top-level array: the output is emptied first and filled only once the
// document has been read in full.
bool PropertyList::parseVector(const void* bytes, size_t size, ValueVector& out, const std::string& source,
                               std::string* error) {
    out.clear();
    Value root;
    Report report(source, error);
    if (!parseRoot(bytes, size, root, report, source)) return false;
    if (root.getType() != Value::Type::Vector) return report("does not hold an array");
    out = std::move(root.asValueVector());
    return true;
}

// Never fails: what XML cannot carry is left out and logged once at the end. The top dictionary
// starts at depth 0, so it is not indented inside <plist>.
std::string PropertyList::writeMap(const ValueMap& map) {
    std::string out = kHeader;
    Dropped dropped;
    writeMapBody(out, map, 0, dropped);
    out += kFooter;
    logDropped(dropped);
    return out;
}

// The counterpart for an array at the top; parseVector reads the result back, parseMap refuses it.
std::string PropertyList::writeVector(const ValueVector& vector) {
    std::string out = kHeader;
    Dropped dropped;
    writeVectorBody(out, vector, 0, dropped);
    out += kFooter;
    logDropped(dropped);
    return out;
}

} // namespace engine
