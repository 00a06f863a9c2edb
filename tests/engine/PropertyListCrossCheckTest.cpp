// Our property-list reader and writer against the standard library of Python (plistlib), on
// random documents. Known limits of ours, left out of the draw: hexadecimal integers, integers
// beyond 32 bits, date and data entries, references to characters XML forbids (dropped here,
// refused there) and unknown entities (kept as written here).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "PlatformTestSupport.h"
#include "engine/platform/PropertyList.h"

using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Canonical text of a value, the same as the script below prints for what plistlib read.
void canonical(std::ostringstream& out, const Value& v) {
    // Room for two hex digits and the terminating NUL, which is as much as the String case prints
    // at a time.
    char buffer[32];
    switch (v.getType()) {
    case Value::Type::Bool:
        out << (v.asBool() ? 'T' : 'F');
        break;
    case Value::Type::Int:
        out << 'i' << v.asInt();
        break;
    case Value::Type::Float:
    // The bits of the double are printed as one integer, so the comparison with Python is exact:
    // no decimal rounding gets in the way, and 0.0 and -0.0 give different text.
    case Value::Type::Double: {
        const double d = v.asDouble();
        unsigned long long bits = 0;
        std::memcpy(&bits, &d, sizeof(bits));
        out << 'r' << bits;
        break;
    }
    // Hex keeps spaces and line ends out of the result, which matters because readWithPlistlib
    // splits the script's output at whitespace. The text "é" becomes sc3a9.
    case Value::Type::String:
        out << 's';
        // The loop variable is unsigned so that a byte such as 0xC3 prints as c3. A signed char
        // would be widened to a negative int and print as ffffffc3.
        for (unsigned char c : v.asString()) {
            std::snprintf(buffer, sizeof(buffer), "%02x", c);
            out << buffer;
        }
        break;
    case Value::Type::Vector:
        out << '[';
        for (const Value& e : v.asValueVector()) {
            canonical(out, e);
            out << ',';
        }
        out << ']';
        break;
    case Value::Type::Map:
        out << '{';
        for (const auto& [key, e] : v.asValueMap()) { // byte-wise, as the script sorts
            // The key is wrapped in a Value so that it goes through the String case and gets the
            // same "s" and hex digits that c(k) gives in the script.
            canonical(out, Value(key));
            out << '=';
            canonical(out, e);
            out << ';';
        }
        out << '}';
        break;
    case Value::Type::None:
        // The script has no branch that returns N, so a None that turned up in a parsed document
        // would show as a mismatch.
        out << 'N';
        break;
    }
}

// Prints one line per file: the name, a space and the canonical text. The bool test has to come
// before the int test, because bool is a subclass of int in Python and True would otherwise print
// as i1. Packing a float as '<d' and unpacking it as '<Q' gives the same integer as the memcpy in
// canonical. A change to either format must be made in both.
const char* const kScript = R"PY(
import os, plistlib, struct, sys
def c(v):
    if isinstance(v, bool): return 'T' if v else 'F'
    if isinstance(v, int): return 'i%d' % v
    if isinstance(v, float): return 'r%d' % struct.unpack('<Q', struct.pack('<d', v))[0]
    if isinstance(v, str): return 's' + v.encode('utf-8').hex()
    if isinstance(v, list): return '[' + ''.join(c(e) + ',' for e in v) + ']'
    if isinstance(v, dict):
        keys = sorted(v, key=lambda k: k.encode('utf-8'))
        return '{' + ''.join(c(k) + '=' + c(v[k]) + ';' for k in keys) + '}'
    return '?'
folder = sys.argv[1]
for name in sorted(os.listdir(folder)):
    with open(os.path.join(folder, name), 'rb') as f:
        try: print(name, c(plistlib.load(f)))
        except Exception: print(name, 'ERR')
)PY";

// Source of the random values and documents. One generator feeds all the methods, so each draw
// shifts those after it: adding, removing or reordering a call changes the documents that follow
// for a given seed.
class Draw {
public:
    explicit Draw(unsigned seed) : _rng(seed) {}
    // Gives 0 to n - 1. n must be at least 1, since the distribution needs its lower bound not to
    // exceed its upper one.
    int upTo(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
    bool chance(int percent) { return upTo(100) < percent; }
    std::mt19937& rng() { return _rng; }

    // Encodes by bit pattern alone and doesn't reject surrogates, which anyText relies on to make
    // ill-formed text: 0xD800 comes out as ED A0 80. A valid example is 0xE9, where 0xE9 >> 6 is 3
    // and the low six bits are 0x29, giving C3 A9.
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
            // Four bytes carry 3 + 6 + 6 + 6 bits. For 0x1F600 the parts are 0, 0x1F, 0x18 and 0,
            // giving F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    // Any bytes a caller may hand the writer, XML's forbidden ones included.
    std::string anyText() {
        std::string s;
        // The length is drawn once, when the loop starts, so a text has 0 to 11 pieces and can be
        // empty.
        for (int i = upTo(12); i > 0; --i) {
            switch (upTo(9)) {
            case 0:
                // Covers 0 to 31. NUL is among them and is kept, because a single char is appended
                // rather than a C string.
                s += static_cast<char>(upTo(32));
                break;
            case 1:
                // The literal has eight characters, matching upTo(8). The closing bracket is in it
                // twice and so comes up more often.
                s += "&<>\"']]>"[upTo(8)];
                break;
            case 2:
                appendUtf8(s, 0x80 + upTo(0x780));
                break;
            case 3:
                // Covers 0x800 to 0xFFFF, the whole three-byte range.
                appendUtf8(s, 0x800 + upTo(0xF800));
                break; // surrogates and U+FFFE included
            case 4:
                appendUtf8(s, 0x10000 + upTo(0x100000));
                break;
            case 5:
                s += static_cast<char>(0x80 + upTo(0x80));
                break; // a stray byte
            case 6:
                // XML readers turn a raw CR LF into a single LF, so this pair exercises how line
                // ends are written and read.
                s += "\r\n";
                break;
            default:
                // Printable ASCII, 0x20 to 0x7E. Two of the nine draws, 7 and 8, land here.
                s += static_cast<char>(0x20 + upTo(0x5F));
                break;
            }
        }
        return s;
    }

    double anyReal() {
        switch (upTo(5)) {
        case 0:
            return std::uniform_real_distribution<double>(-1e3, 1e3)(_rng);
        case 1:
            // Scales by a power of two from -1000 to 999, so tiny and huge magnitudes both occur
            // while the result stays finite.
            return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(_rng), upTo(2000) - 1000);
        case 2:
            return static_cast<double>(upTo(1000));
        case 3:
            return std::uniform_real_distribution<float>(-1, 1)(_rng);
        default:
            return -0.0 * upTo(2);
        }
    }

    Value anyValue(int depth) {
        // Beyond depth 3 the draw stops at case 4, which leaves out vectors and maps and so ends
        // the recursion. Starting from anyMap(0), the deepest document has five containers: the
        // top map and one each at depths 0 to 3.
        switch (upTo(depth > 3 ? 5 : 7)) {
        case 0:
            return Value(chance(50));
        case 1:
            // The generator yields 32 bits, so the cast covers the whole int range, negative
            // numbers included.
            return Value(static_cast<int>(_rng()));
        case 2:
            return Value(anyReal());
        case 3:
            return Value(static_cast<float>(anyReal()));
        case 4:
            return Value(anyText());
        case 5: {
            ValueVector v;
            for (int i = upTo(4); i > 0; --i)
                v.push_back(anyValue(depth + 1));
            return Value(std::move(v));
        }
        default:
            return Value(anyMap(depth + 1));
        }
    }

    ValueMap anyMap(int depth) {
        ValueMap m;
        // A repeated key replaces the earlier entry, so the map can be smaller than the count
        // drawn. Two keys may also differ only in characters the writer drops; the document then
        // holds one key twice, and both readers have to settle on the same value.
        for (int i = upTo(5); i > 0; --i)
            m[anyText()] = anyValue(depth);
        return m;
    }

    // Text as another program may have written it: references, entities, CDATA, line ends.
    std::string xmlText() {
        // The raw "\r\n" and "\r" are here because an XML reader must turn them into "\n". The
        // sequence "]]>" appears with its last character escaped, as XML doesn't allow it bare in
        // text.
        static const char* const kPieces[] = {"&lt;", "&gt;", "&amp;",    "&quot;",          "&apos;",
                                              "\r\n", "\r",   "\t",       "]]&gt;",          " ",
                                              "a",    "Z",    "\xC3\xA9", "\xF0\x9F\x98\x80"};
        std::string s;
        for (int i = upTo(8); i > 0; --i) {
            switch (upTo(4)) {
            case 0:
                s += kPieces[upTo(std::size(kPieces))];
                break;
            case 1: {
                unsigned long c;
                // Draws again until the code is a character XML allows. The first range is 0x9 to
                // 0x88, favoured so that tabs, line ends and ASCII come up often; the second is
                // 0x80 to 0x10FFFF.
                do {
                    c = chance(70) ? 0x9 + upTo(0x80) : 0x80 + upTo(0x10FF80);
                } while ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || (c >= 0xD800 && c < 0xE000) ||
                         c == 0xFFFE || c == 0xFFFF);
                char buffer[32];
                // Decimal or hexadecimal form of the same code: 169 becomes &#169; or &#xA9;.
                std::snprintf(buffer, sizeof(buffer), chance(50) ? "&#%lu;" : "&#x%lX;", c);
                s += buffer;
                break;
            }
            case 2:
                // Inside CDATA the text "&#0;<&" must come through as it stands, with no reference
                // expanded and no tag begun.
                s += "<![CDATA[" + std::string(chance(50) ? "&#0;<&" : "x]y") + "]]>";
                break;
            default:
                s += static_cast<char>('b' + upTo(20));
                break;
            }
        }
        return s;
    }

    // Numbers as other writers spell them, some of them wrong.
    std::string realText() {
        static const char* const kOdd[] = {"+-5", "-+5",   "--5",   "++1", "1e", "e5", ".",
                                           "",    "1.5.2", " 2.5 ", "+5",  "-0", ".5", "5.",
                                           "1E3", "-1e-3", "1e400", "inf", "nan"};
        if (chance(30)) return kOdd[upTo(std::size(kOdd))];
        char buffer[64];
        // One to 17 significant digits. Seventeen are enough to identify a double exactly; with
        // fewer, both readers must still round the shorter text to the same bits.
        std::snprintf(buffer, sizeof(buffer), "%.*g", 1 + upTo(17), anyReal());
        return buffer;
    }
    std::string integerText() {
        // The last two entries are the limits of a 32-bit int, where the integers left in this
        // draw end.
        static const char* const kOdd[] = {"+7",  " 8 ", "-0", "007",        "1.0",        "",
                                           "--1", "+-2", "3x", "2147483647", "-2147483648"};
        if (chance(30)) return kOdd[upTo(std::size(kOdd))];
        // Dividing by a power of two from 1 to 2^30 spreads the sizes out. Without it nearly every
        // number would have nine or ten digits; with a shift of 30 only -2 to 1 remain.
        return std::to_string(static_cast<int>(_rng()) / (1 << upTo(31)));
    }

    std::string xmlValue(int depth) {
        switch (upTo(depth > 3 ? 5 : 7)) {
        case 0:
            return chance(50) ? "<true/>" : "<false/>";
        case 1:
            return "<integer>" + integerText() + "</integer>";
        case 2:
            return "<real>" + realText() + "</real>";
        case 3:
            return "<string>" + xmlText() + "</string>";
        case 4:
            // The two spellings of an empty string must read as the same value.
            return chance(50) ? "<string/>" : "<string></string>";
        case 5: {
            std::string s = "<array>";
            for (int i = upTo(4); i > 0; --i)
                s += xmlValue(depth + 1);
            return s + "</array>";
        }
        default:
            return xmlDict(depth + 1);
        }
    }
    std::string xmlDict(int depth) {
        std::string s = "<dict>\n";
        // Keys may repeat here as well. The line ends between entries are whitespace that a reader
        // has to skip, not stray text.
        for (int i = upTo(5); i > 0; --i)
            s += "<key>" + xmlText() + "</key>" + xmlValue(depth) + "\n";
        return s + "</dict>";
    }

private:
    std::mt19937 _rng;
};

// Runs the script over a folder of documents; name to canonical text, or "ERR" when refused.
std::map<std::string, std::string> readWithPlistlib(const std::string& folder) {
    std::map<std::string, std::string> out;
    // The script goes beside the folder and not into it, because it opens whatever the folder
    // contains as a document.
    const std::string script = folder + ".py";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before python3 starts.
    std::ofstream(script) << kScript;
    const std::string command = "python3 " + script + " " + folder;
    FILE* pipe = ::popen(command.c_str(), "r");
    // An empty map makes the size assertion in the calling test fail, so a pipe that can't be
    // opened doesn't pass unnoticed.
    if (!pipe) return out;
    char name[64];
    // Static because a megabyte is a lot to put on the stack. The widths in the fscanf format are
    // one less than the two buffers, to leave room for the NUL.
    static char line[1 << 20];
    // Neither the names nor the canonical texts contain whitespace, and even an empty dict prints
    // as {}, so the output splits cleanly into pairs.
    while (std::fscanf(pipe, "%63s %1048575s", name, line) == 2)
        out[name] = line;
    ::pclose(pipe);
    return out;
}

// A refusal gives the same word the script prints, so two readers that both refuse a document
// compare as equal.
std::string ours(const std::string& bytes) {
    ValueMap map;
    std::string error;
    if (!PropertyList::parseMap(bytes.data(), bytes.size(), map, "crosscheck", &error)) return "ERR";
    std::ostringstream out;
    canonical(out, Value(map));
    return out.str();
}

bool havePython() {
    return std::system("python3 -c 'import plistlib' > /dev/null 2>&1") == 0;
}

constexpr int kDocuments = 2000;

std::string fileName(int i) {
    char name[32];
    // The zero padding makes the script's sorted order the numeric order. The same name is later
    // the key into the map from readWithPlistlib.
    std::snprintf(name, sizeof(name), "%05d.plist", i);
    return name;
}

// Writes random maps with our writer, then has both readers read the files and compares their
// canonical texts. The original map is not compared, since the writer may have dropped characters
// from it.
TEST(PropertyListCrossCheck, WhatWeWriteAStandardReaderReadsAsWeDo) {
    if (!havePython()) GTEST_SKIP() << "no python3 with plistlib";
    platformtest::TempDir dir;
    const std::string folder = dir.file("written");
    std::filesystem::create_directory(folder);
    // A fixed seed, so a failing document comes back on the next run.
    Draw draw(1207u);
    std::vector<std::string> documents;
    {
        platformtest::LogCapture quiet; // the forbidden characters drawn are logged as dropped
        for (int i = 0; i < kDocuments; ++i) {
            documents.push_back(PropertyList::writeMap(draw.anyMap(0)));
            std::ofstream(folder + "/" + fileName(i), std::ios::binary) << documents.back();
        }
    }
    const auto theirs = readWithPlistlib(folder);
    // Has to stop the test, because at() below throws for a name the script didn't report.
    ASSERT_EQ(theirs.size(), documents.size());
    int mismatches = 0;
    // Ends after five mismatches, as each one prints a whole document.
    for (int i = 0; i < kDocuments && mismatches < 5; ++i) {
        const std::string mine = ours(documents[i]);
        // Checked separately because the equality below would also hold if both readers refused
        // the document.
        EXPECT_NE(theirs.at(fileName(i)), "ERR") << "plistlib refuses what we wrote:\n" << documents[i];
        EXPECT_EQ(theirs.at(fileName(i)), mine) << documents[i];
        mismatches += theirs.at(fileName(i)) != mine;
    }
}

// The reverse direction: the documents are put together as text without our writer, and the two
// readers must agree on the value or on the refusal.
TEST(PropertyListCrossCheck, WhatOthersWriteWeReadAsAStandardReaderDoes) {
    if (!havePython()) GTEST_SKIP() << "no python3 with plistlib";
    platformtest::TempDir dir;
    const std::string folder = dir.file("foreign");
    std::filesystem::create_directory(folder);
    Draw draw(2612u);
    std::vector<std::string> documents;
    for (int i = 0; i < kDocuments; ++i) {
        documents.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" +
                            draw.xmlDict(0) + "\n</plist>\n");
        std::ofstream(folder + "/" + fileName(i), std::ios::binary) << documents.back();
    }
    const auto theirs = readWithPlistlib(folder);
    ASSERT_EQ(theirs.size(), documents.size());
    int mismatches = 0;
    int refused = 0;
    platformtest::LogCapture quiet;
    for (int i = 0; i < kDocuments && mismatches < 5; ++i) {
        const std::string mine = ours(documents[i]);
        EXPECT_EQ(theirs.at(fileName(i)), mine) << documents[i];
        mismatches += theirs.at(fileName(i)) != mine;
        refused += mine == "ERR";
    }
    // These two bounds keep the draw useful. With no refusals the malformed numbers would go
    // untested, and with too many the test would mostly compare ERR with ERR.
    EXPECT_GT(refused, 0) << "the draw should hold malformed numbers";
    EXPECT_LT(refused, kDocuments / 2);
}

} // namespace
