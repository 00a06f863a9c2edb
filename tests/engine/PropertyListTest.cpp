/*
 * Checks the property-list reader and writer on small hand-written documents: which value each
 * element gives, what is refused, which characters are dropped, and whether written text reads
 * back unchanged. Many of the tests read through parse, which returns just a map; those that need
 * the success flag or the error source call PropertyList directly. A refused document must leave
 * an empty container and one log line, so a LogCapture is set up before the call being tested and
 * its count is checked afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlatformTestSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"

using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using platformtest::LogCapture;

namespace {

// A refused document and an empty dict both come back as an empty map. Tests that must tell them
// apart check the log count or use parseMap, which returns a bool.
ValueMap parse(const std::string& xml) {
    return engine::FileUtils::getInstance()->parseValueMap(xml.data(), xml.size());
}

// The body is inserted as it stands, without escaping, so callers can pass malformed markup.
std::string inDict(const std::string& body) {
    return "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// `levels` containers, one inside the other: the top dict and levels - 1 arrays.
std::string nested(int levels) {
    // The plist element and the integer don't count as levels. nested(3), for example, is the dict
    // with two arrays in it.
    std::string open;
    std::string close;
    for (int i = 0; i < levels - 1; ++i) {
        open += "<array>";
        close = "</array>" + close;
    }
    return "<plist><dict><key>k</key>" + open + "<integer>1</integer>" + close + "</dict></plist>";
}

// The date and data entries are in the document but not in the expected map: they are skipped
// together with their keys, and in the array the date leaves no gap between 1 and "two". Integers
// outside the int range become doubles, as with 2147483648, one past the largest int.
TEST(PropertyList, ReadsEveryElementWithItsType) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>int</key><integer>42</integer>
	<key>negative</key><integer> -2147483648 </integer>
	<key>plus</key><integer>+7</integer>
	<key>big</key><integer>2147483648</integer>
	<key>huge</key><integer>-99999999999</integer>
	<key>real</key><real>1.5</real>
	<key>realInt</key><real>3</real>
	<key>exp</key><real>-2.5e-3</real>
	<key>yes</key><true/>
	<key>no</key><false/>
	<key>text</key><string>a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos; &#65;&#x42;</string>
	<key>spaces</key><string>  </string>
	<key>empty</key><string/>
	<key>cdata</key><string><![CDATA[<raw>&]]></string>
	<key>when</key><date>2020-01-01T00:00:00Z</date>
	<key>blob</key><data>AAEC</data>
	<key>list</key><array><integer>1</integer><date>x</date><string>two</string><array/></array>
	<key>map</key><dict><key>inner</key><false/></dict>
</dict>
</plist>
)";
    LogCapture logs;
    ValueMap m = parse(xml);
    // Skipping dates and data and widening large integers are normal reading, so nothing is logged
    // for them.
    EXPECT_EQ(logs.count(), 0u);
    const ValueMap expected{
        {"int", Value(42)},
        {"negative", Value(std::numeric_limits<int>::min())},
        {"plus", Value(7)},
        {"big", Value(2147483648.0)},
        {"huge", Value(-99999999999.0)},
        {"real", Value(1.5)},
        {"realInt", Value(3.0)},
        {"exp", Value(-2.5e-3)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"text", Value("a <b> & \"c\" 'd' AB")},
        {"spaces", Value("  ")},
        {"empty", Value("")},
        {"cdata", Value("<raw>&")},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{})})},
        {"map", Value(ValueMap{{"inner", Value(false)}})},
    };
    EXPECT_EQ(m, expected);
}

// Several cases hold a valid entry before the error, such as a = 1 ahead of a key without a value.
// The result must still be empty, not the part read so far.
TEST(PropertyList, MalformedInputGivesAnEmptyMapAndOneLogLine) {
    struct Case {
        const char* what;
        std::string xml;
    };
    // The two documents that declare their own entities must be refused outright, not expanded.
    // The last case is one level past the 64 that the next test accepts.
    const Case cases[] = {
        {"not xml", "hello world"},
        {"empty", ""},
        {"unknown tag", inDict("<key>a</key><float>1</float>")},
        {"wrong nesting", "<plist><dict><key>a</key><string>x</dict></string></plist>"},
        {"unclosed", "<plist><dict><key>a</key><integer>1</integer>"},
        {"key without value", inDict("<key>a</key><integer>1</integer><key>b</key>")},
        {"two keys in a row", inDict("<key>a</key><key>b</key><integer>1</integer>")},
        {"value without key", inDict("<integer>1</integer>")},
        {"text in a dict", inDict("stray<key>a</key><integer>1</integer>")},
        {"text in an array", inDict("<key>a</key><array>x<integer>1</integer></array>")},
        {"text beside the document", "<plist><dict/></plist>trailing"},
        {"text in plist", "<plist>words<dict/></plist>"},
        {"element in a string", inDict("<key>a</key><string>x<b/></string>")},
        {"bad integer", inDict("<key>a</key><integer>12x</integer>")},
        {"hex integer", inDict("<key>a</key><integer>0x10</integer>")},
        {"empty integer", inDict("<key>a</key><integer></integer>")},
        {"bad real", inDict("<key>a</key><real>1.5.2</real>")},
        {"text in true", inDict("<key>a</key><true>no</true>")},
        {"array at the top", "<plist><array/></plist>"},
        {"two top values", "<plist><dict/><dict/></plist>"},
        {"no top value", "<plist></plist>"},
        {"two documents", "<plist><dict/></plist><plist><dict/></plist>"},
        {"internal DTD subset", "<!DOCTYPE plist [<!ENTITY e "
                                "\"boom\">]><plist><dict><key>a</key><string>&e;</string></dict></plist>"},
        {"entity expansion bomb",
         "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
         "<plist><dict><key>a</key><string>&lol2;</string></dict></plist>"},
        {"nesting of 65 levels", nested(65)},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that its count starts from zero.
        LogCapture logs;
        EXPECT_TRUE(parse(c.xml).empty()) << c.what;
        EXPECT_EQ(logs.count(), 1u) << c.what;
    }
}

// The accepted side of the nesting limit; the malformed cases above include the same document with
// 65 levels.
TEST(PropertyList, NestingOf64LevelsIsAccepted) {
    ValueMap m = parse(nested(64));
    ASSERT_EQ(m.size(), 1u);
    const Value* v = &m["k"];
    int depth = 1; // the top dict
    // Follows the first element of each array down to the integer. The dict counts as 1 and the 63
    // arrays bring the depth to 64.
    while (v->getType() == Value::Type::Vector) {
        v = &v->asValueVector().at(0);
        ++depth;
    }
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(*v, Value(1));
}

TEST(PropertyList, NothingButTheFiveEntitiesAndNumericReferencesIsExpanded) {
    // A plain DOCTYPE naming an outside DTD is ignored; nothing is fetched.
    ValueMap m = parse("<?xml version=\"1.0\"?>\n<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" "
                       "\"http://127.0.0.1:9/x.dtd\">\n" +
                       inDict("<key>a</key><string>&nbsp;&copy;&#169;</string>"));
    // The two named entities stay in the text as written, while &#169; becomes the character
    // itself, which is C2 A9 in UTF-8.
    EXPECT_EQ(m, (ValueMap{{"a", Value("&nbsp;&copy;\xC2\xA9")}}));
}

TEST(PropertyList, WriterRoundTripsEveryType) {
    // The carriage return in "s" is the delicate part: XML readers turn a raw one into a line
    // feed, so it survives only if the writer puts it down in another form. The empty vector and
    // map must also come back as containers and not vanish.
    const ValueMap original{
        {"b", Value(true)},
        {"f", Value(false)},
        {"i", Value(-123)},
        {"imin", Value(std::numeric_limits<int>::min())},
        {"s", Value("<tag> & \"quotes\" \t\n\r\x7f end ]]>")},
        {"utf8", Value("\xC3\xA9t\xC3\xA9")},
        {"empty", Value("")},
        {"v", Value(ValueVector{Value(1), Value("x"), Value(ValueVector{}), Value(ValueMap{})})},
        {"m", Value(ValueMap{{"deep", Value(ValueMap{{"x", Value(0.5)}})}})},
        {"key with <escapes> & spaces", Value(1)},
    };
    ValueMap back;
    // The pointer and the size come from two separate calls, which works because the writer gives
    // the same text for the same map. Both temporary strings live until parseMap returns.
    ASSERT_TRUE(PropertyList::parseMap(PropertyList::writeMap(original).data(),
                                       PropertyList::writeMap(original).size(), back, "test"));
    EXPECT_EQ(back, original);
}

// Standard readers refuse a document holding these, so the writer leaves them out.
TEST(PropertyList, WriterDropsWhatXmlCannotCarryWithOneLogLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string written;
    };
    // The first text is given its length, 7, because it contains a NUL that would otherwise end
    // it. The literals are split so that a letter such as b isn't taken as another digit of the
    // hex escape before it.
    const Case cases[] = {
        {"control characters",
         std::string("a\x01"
                     "b\x1f"
                     "c\x00"
                     "d",
                     7),
         "abcd"},
        {"a malformed UTF-8 byte",
         "x\xff"
         "y\xC3",
         "xy"},
        {"a surrogate in UTF-8", "s\xED\xA0\x80t", "st"},
        {"U+FFFE", "u\xEF\xBF\xBEv", "uv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        // The same text serves as key and as value, so both have to be cleaned. Tab, line feed and
        // carriage return are control characters that XML allows and must come through.
        const std::string xml =
            PropertyList::writeMap(ValueMap{{c.text, Value(c.text)}, {"ok", Value("\t\n\r")}});
        // One line for the whole document, although the text occurs twice and may hold several
        // forbidden characters.
        EXPECT_EQ(logs.count(), 1u);
        EXPECT_EQ(parse(xml), (ValueMap{{c.written, Value(c.written)}, {"ok", Value("\t\n\r")}}));
    }
    // The opposite check: valid two-byte and four-byte UTF-8 and the character 0x7F are allowed in
    // XML, so they must not be reported as dropped.
    LogCapture logs;
    PropertyList::writeMap(ValueMap{{"k", Value("plain \xC3\xA9 \xF0\x9F\x98\x80 \x7f")}});
    EXPECT_EQ(logs.count(), 0u);
}

TEST(PropertyList, ReferencesToForbiddenCharactersAreDroppedWithALogLine) {
    struct Case {
        const char* text;
        const char* read;
        // Expected log lines for the whole document. The second case drops three references and
        // still logs once.
        size_t logLines;
    };
    // D800 and 55296 are the same surrogate in hexadecimal and decimal. The twenty-digit number
    // must be dropped too, not wrapped round to some valid character. 10FFFF is the highest code
    // there is and has to be kept.
    const Case cases[] = {
        {"a&#0;b", "ab", 1}, // once cut the string at the NUL
        {"a&#x0;b&#1;c&#xFFFE;", "abc", 1},
        {"&#xD800;&#55296;x", "x", 1}, // surrogates
        {"&#99999999999999999999;y", "y", 1},
        {"&#9;&#xA;&#13;&#x10FFFF;", "\t\n\r\xF4\x8F\xBF\xBF", 0},
        {"&lt;&gt;&amp;&quot;&apos;", "<>&\"'", 0},
        {"&#;&#x;&#-5;&unknown; &", "&#;&#x;&#-5;&unknown; &", 0}, // not references: as written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture logs;
        EXPECT_EQ(parse(inDict(std::string("<key>k</key><string>") + c.text + "</string>")),
                  (ValueMap{{"k", Value(c.read)}}));
        EXPECT_EQ(logs.count(), c.logLines);
    }
    // Raw, as an older writer may have left them: dropped too, so what is read writes back whole.
    for (const std::string& raw : {std::string("a\x01"
                                               "b"),
                                   std::string("a\xff"
                                               "b"),
                                   std::string("a\xED\xA0\x80"
                                               "b")}) {
        LogCapture logs;
        // The raw bytes stand in the key as well as in the value, so a key must be cleaned in the
        // same way: "k" plus the raw text reads as "kab".
        const ValueMap read = parse(inDict("<key>k" + raw + "</key><string>" + raw + "</string>"));
        EXPECT_EQ(read, (ValueMap{{"kab", Value("ab")}}));
        EXPECT_EQ(logs.count(), 1u);
        const std::string written = PropertyList::writeMap(read);
        EXPECT_EQ(parse(written), read);
        // The same capture is still running, so a count that stays at 1 shows that neither writing
        // nor reading again had anything to drop.
        EXPECT_EQ(logs.count(), 1u) << "nothing left for the writer to drop";
    }
    // Inside CDATA nothing is a reference.
    EXPECT_EQ(parse(inDict("<key>k</key><string><![CDATA[&#0;]]></string>")),
              (ValueMap{{"k", Value("&#0;")}}));
}

// A reader that skips a leading plus and passes the rest to a number parser would take "+-5" as
// -5. A single plus is still accepted, as the last check shows.
TEST(PropertyList, RealWithTwoSignsIsRefused) {
    for (const char* text : {"+-5", "++5", "-+5", "--5"}) {
        SCOPED_TRACE(text);
        LogCapture logs;
        EXPECT_TRUE(parse(inDict(std::string("<key>r</key><real>") + text + "</real>")).empty());
        EXPECT_EQ(logs.count(), 1u);
    }
    EXPECT_EQ(parse(inDict("<key>r</key><real>+5</real>")), (ValueMap{{"r", Value(5.0)}}));
}

TEST(PropertyList, RealsReadBackTheSameValue) {
    // Besides ordinary fractions the list holds the largest finite double, the smallest positive
    // one and both zeros, where too few digits or a lost sign would show.
    const double doubles[] = {0.1,
                              -1e-30,
                              123456789.123,
                              1.0 / 3.0,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min(),
                              0.0,
                              -0.0,
                              1e300};
    for (double d : doubles) {
        ValueMap back;
        std::string text = PropertyList::writeMap(ValueMap{{"d", Value(d)}});
        ASSERT_TRUE(PropertyList::parseMap(text.data(), text.size(), back, "test"));
        EXPECT_EQ(back["d"].asDouble(), d) << text;
        // Needed in addition to the comparison above, because 0.0 == -0.0 is true and a lost sign
        // would pass it.
        EXPECT_EQ(std::signbit(back["d"].asDouble()), std::signbit(d));
    }
    // 16777217 is 2^24 + 1, which a float can't hold, so the value stored and written is 16777216.
    const float floats[] = {0.1f, 1.0f / 3.0f, 16777217.0f, std::numeric_limits<float>::min(), -2.5e-7f};
    for (float f : floats) {
        ValueMap back;
        std::string text = PropertyList::writeMap(ValueMap{{"f", Value(f)}});
        ASSERT_TRUE(PropertyList::parseMap(text.data(), text.size(), back, "test"));
        EXPECT_EQ(back["f"].asFloat(), f) << text;
    }
    // Floats are written in their own shortest form, not widened to a double first.
    EXPECT_NE(PropertyList::writeMap(ValueMap{{"f", Value(0.1f)}}).find("<real>0.1</real>"),
              std::string::npos);
    // Eight digits are enough to identify this float. Widened to a double first, it would need
    // 0.3333333432674408.
    EXPECT_NE(PropertyList::writeMap(ValueMap{{"f", Value(1.0f / 3.0f)}}).find("<real>0.33333334</real>"),
              std::string::npos);
    ValueMap back;
    std::string text =
        PropertyList::writeMap(ValueMap{{"inf", Value(HUGE_VAL)}, {"nan", Value(std::nan(""))}});
    ASSERT_TRUE(PropertyList::parseMap(text.data(), text.size(), back, "test"));
    EXPECT_TRUE(std::isinf(back["inf"].asDouble()));
    // A NaN is not equal to itself, so it has to be tested with isnan rather than by comparison.
    EXPECT_TRUE(std::isnan(back["nan"].asDouble()));
}

// By byte value the order is B (0x42), _ (0x5F), a (0x61), b (0x62). Sorting without regard to
// case would put B beside b and fail here.
TEST(PropertyList, WriterSortsKeysBytewiseAndSkipsNone) {
    ValueMap m{{"b", Value(1)}, {"B", Value(2)}, {"a", Value(3)}, {"_", Value(4)}, {"none", Value()}};
    std::string text = PropertyList::writeMap(m);
    size_t upperB = text.find("<key>B</key>");
    size_t under = text.find("<key>_</key>");
    size_t a = text.find("<key>a</key>");
    size_t b = text.find("<key>b</key>");
    ASSERT_NE(upperB, std::string::npos);
    EXPECT_LT(upperB, under);
    EXPECT_LT(under, a);
    EXPECT_LT(a, b);
    // An entry without a value has no element to be written as, so its key must be left out too; a
    // key alone would make the document unreadable.
    EXPECT_EQ(text.find("none"), std::string::npos);
}

TEST(PropertyList, VectorsAtTheTop) {
    ValueVector v{Value(1), Value("a"), Value(ValueMap{{"k", Value(true)}})};
    std::string text = PropertyList::writeVector(v);
    ValueVector back;
    ASSERT_TRUE(PropertyList::parseVector(text.data(), text.size(), back, "test"));
    EXPECT_EQ(back, v);
    LogCapture logs;
    // A dict at the top is refused when a vector is asked for. back still holds the three values
    // from the parse above, so the next check shows that a failure empties the output.
    EXPECT_FALSE(PropertyList::parseVector(inDict("").data(), inDict("").size(), back, "dict.plist"));
    EXPECT_TRUE(back.empty());
    // Has to stop the test on failure, as lines()[0] needs at least one line. The name passed as
    // the source must appear in the message.
    ASSERT_EQ(logs.count(), 1u);
    EXPECT_NE(logs.lines()[0].find("dict.plist"), std::string::npos);
}

// Both the XML declaration and the plist element may be missing; a bare dict is enough.
TEST(PropertyList, DocumentWithoutThePlistWrapperIsAccepted) {
    EXPECT_EQ(parse("<dict><key>a</key><integer>1</integer></dict>"), (ValueMap{{"a", Value(1)}}));
}

} // namespace
