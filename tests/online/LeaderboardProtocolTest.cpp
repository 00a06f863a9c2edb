// The leaderboard records, the encoding of URL values and the reading of reply lines.
#include <gtest/gtest.h>

#include <climits>

#include "online/LeaderboardProtocol.h"
#include "online/LeaderboardRecords.h"
#include "online/LeaderboardServiceDreamlo.h"
#include "online/LeaderboardServiceHttp.h"
#include "online/LeaderboardSettings.h"

namespace {

TEST(LeaderboardRecords, DefaultsStandForNoPlayerAndNoResult) {
    const LeaderboardPlayer player;
    EXPECT_EQ(player.name, "New player");
    EXPECT_EQ(player.ident, "");
    EXPECT_EQ(player.countryCode, "");
    EXPECT_EQ(player.rank + player.score + player.value1 + player.value2 + player.value3, 0);

    struct Case {
        LeaderboardLastResult result;
        bool present;
    };
    // The fields are ident, rank and score, in that order. The first three cases each lack one of
    // them, and a result is present only when all three are set.
    for (const Case& c : {Case{{"r1", 3, 0}, false}, Case{{"r1", 0, 10}, false}, Case{{"", 3, 10}, false},
                          Case{{"r1", 1, 1}, true}})
        EXPECT_EQ(c.result.isPresent(), c.present)
            << c.result.ident << " " << c.result.rank << " " << c.result.score;
}

TEST(LeaderboardRecords, TrophyRanksAreTheWorstRankEachTrophyTakes) {
    using T = TrophyRanks::Trophy;
    const TrophyRanks standard;
    const TrophyRanks wide{3, 10, 50};
    struct Case {
        // A reference is enough here, since both rank tables are locals that outlive the loop.
        const TrophyRanks& ranks;
        int rank;
        T trophy;
    };
    // Limits are inclusive and tried from the best trophy down: with 3, 10 and 50, rank 7 misses
    // gold and takes silver, 50 is still bronze and 51 gets nothing. Ranks of 0 and below mean no
    // rank, although they are under every limit.
    for (const Case& c :
         {Case{standard, 1, T::Gold}, Case{standard, 2, T::Silver}, Case{standard, 3, T::Bronze},
          Case{standard, 4, T::None}, Case{wide, 7, T::Silver}, Case{wide, 50, T::Bronze},
          Case{wide, 51, T::None}, Case{standard, 0, T::None}, Case{standard, -3, T::None}})
        EXPECT_EQ(c.ranks.trophyFor(c.rank), c.trophy) << c.rank;
}

TEST(LeaderboardProtocol, PercentEncodesEveryByteButTheUnreserved) {
    struct Case {
        const char* value;
        const char* encoded;
    };
    // Encoding works byte by byte, so the two bytes of an accented letter give two escapes and a
    // byte that isn't valid UTF-8 passes through the same way. A percent sign is escaped too, so
    // encoding a value twice changes it again.
    for (const Case& c : {Case{"Ann Lee", "Ann%20Lee"}, Case{"a&b=c", "a%26b%3Dc"},
                          Case{"\xC3\xA9", "%C3%A9"}, Case{"A-z.0_9~", "A-z.0_9~"},
                          Case{"/a?#%+", "%2Fa%3F%23%25%2B"}, Case{"\n\xff", "%0A%FF"}, Case{"", ""}})
        EXPECT_EQ(LeaderboardProtocol::percentEncode(c.value), c.encoded) << c.value;
}

TEST(LeaderboardProtocol, SplitGivesTheItemsBetweenDelimiters) {
    using V = std::vector<std::string>;
    EXPECT_EQ(LeaderboardProtocol::split("", '|'), V{});
    // An empty item is kept between delimiters but not after the last one, so a reply ending in a
    // newline yields no extra line.
    EXPECT_EQ(LeaderboardProtocol::split("a|b|", '|'), (V{"a", "b"}));
    EXPECT_EQ(LeaderboardProtocol::split("a||b", '|'), (V{"a", "", "b"}));
    EXPECT_EQ(LeaderboardProtocol::split("|", '|'), (V{""}));
    // The carriage return stays on its item; readInt() stops at it, so a number at the end of such
    // a line still reads correctly.
    EXPECT_EQ(LeaderboardProtocol::split("a\r\nb", '\n'), (V{"a\r", "b"}));
    EXPECT_EQ(LeaderboardServiceHttp::ReplaceAll("aaa", "a", "aa"), "aaaaaa")
        << "searches on after the insert";
    // An empty search text would match at every position, so the input comes back unchanged.
    EXPECT_EQ(LeaderboardServiceHttp::ReplaceAll("abc", "", "x"), "abc");
}

TEST(LeaderboardProtocol, NumbersAreReadDefensivelyAndClampedTo32Bits) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading skips leading blanks, takes a sign and stops at the first non-digit.
    // 18446744073709551621 is 2^64 + 5: arithmetic that wrapped at 64 bits would give 5, so the
    // clamp has to act before the overflow.
    for (const Case& c : {Case{"42", 42}, Case{"  -7x", -7}, Case{"+3", 3}, Case{"abc", 0}, Case{"", 0},
                          Case{"5\r", 5}, Case{"2147483647", INT_MAX}, Case{"2147483648", INT_MAX},
                          Case{"-99999999999999999999999", INT_MIN}, Case{"18446744073709551621", INT_MAX}})
        EXPECT_EQ(LeaderboardProtocol::readInt(c.text), c.value) << c.text;
}

TEST(LeaderboardProtocol, TimesOfDayNeedThreePartsAndStayWithinADay) {
    struct Case {
        const char* text;
        bool read;
        int seconds;
    };
    // 23:50:00 is 82800 + 3000 = 85800. Results wrap into one day: 24:00:01 is 86401 and becomes
    // 1, and -1:0:0 is -3600 and becomes 82800. A value of -1 in the table means that only the
    // range is checked.
    for (const Case& c : {Case{"23:50:00", true, 85800}, Case{"0:00:00", true, 0}, Case{"24:00:01", true, 1},
                          Case{"-1:0:0", true, 82800}, Case{"99999999999:99999999999:1", true, -1},
                          Case{"12:00", false, 0}, Case{"1:2:3:4", false, 0}, Case{"", false, 0}}) {
        // No successful read can give -5, so finding it afterwards proves that a failed read left
        // the output untouched.
        int seconds = -5;
        EXPECT_EQ(LeaderboardProtocol::readTimeOfDay(c.text, seconds), c.read) << c.text;
        if (!c.read)
            EXPECT_EQ(seconds, -5) << c.text << ": unchanged";
        else if (c.seconds >= 0)
            EXPECT_EQ(seconds, c.seconds) << c.text;
        else
            EXPECT_TRUE(seconds >= 0 && seconds < 86400) << c.text << ": " << seconds;
    }
}

TEST(LeaderboardProtocol, BodiesMustBeUtf8WithoutNulAndAtMost256KiB) {
    // A null result means the body is accepted; otherwise the pointer is non-null. The size limit
    // is inclusive, so only one byte more is refused.
    EXPECT_EQ(LeaderboardProtocol::refuseBody("Ann|\xC3\xA9|\xF0\x9F\x98\x80"), nullptr);
    EXPECT_EQ(LeaderboardProtocol::refuseBody(std::string(LeaderboardProtocol::kMaxBodyBytes, 'a')), nullptr);
    // Besides size and NUL, these are the ways UTF-8 goes wrong: a stray Latin-1 byte, an overlong
    // slash, a surrogate, a code point above U+10FFFF and a cut-off sequence. The NUL case passes
    // its length, because the constructor would otherwise stop at the NUL.
    for (const std::string& bad :
         {std::string(LeaderboardProtocol::kMaxBodyBytes + 1, 'a'), std::string("a\0b", 3),
          std::string("\xE9t\xE9"), std::string("\xC0\xAF"), std::string("\xED\xA0\x80"),
          std::string("\xF4\x90\x80\x80"), std::string("\xC3")})
        EXPECT_NE(LeaderboardProtocol::refuseBody(bad), nullptr) << bad.size();
}

TEST(LeaderboardProtocol, CountryCodesAreTwoLettersInAnyCase) {
    for (const char* good : {"US", "us", "eS"})
        EXPECT_TRUE(LeaderboardProtocol::isValidCountryCode(good)) << good;
    // The last entry is one accented letter stored in two bytes, so a check of the length alone
    // would let it through.
    for (const char* bad : {"", "U", "USA", "/a", "1a", "..", "\xC3\xA9"})
        EXPECT_FALSE(LeaderboardProtocol::isValidCountryCode(bad)) << bad;
}

TEST(LeaderboardServiceHttpLines, OnlyTwelveFieldPlayerLinesAreRead) {
    // One line feeds two parsers. Fields 8 to 10 are the last result as ident, score and rank; the
    // player takes the first six fields and the last two, score before rank. The seventh is read
    // into neither result checked here.
    const std::string twelve = "id1|Ann Lee|ES|1|2|3|x|r9|40|7|500|12";
    const LeaderboardPlayer p = LeaderboardServiceHttp::parsePlayerPipe(twelve);
    EXPECT_EQ(p.ident, "id1");
    EXPECT_EQ(p.name, "Ann Lee");
    EXPECT_EQ(p.countryCode, "ES");
    EXPECT_EQ(p.value1 * 100 + p.value2 * 10 + p.value3, 123);
    EXPECT_EQ(p.score, 500);
    EXPECT_EQ(p.rank, 12);
    const LeaderboardLastResult r = LeaderboardServiceHttp::parsePlayerResultPipe(twelve);
    EXPECT_EQ(r.ident, "r9");
    EXPECT_EQ(r.score, 40);
    EXPECT_EQ(r.rank, 7);

    // Eleven and thirteen fields are both refused as a whole: nothing is taken over from the
    // fields that did parse.
    for (const std::string& line : {std::string("id1|Ann|ES|1|2|3|x|r9|40|7|500"), twelve + "|extra"}) {
        const LeaderboardPlayer d = LeaderboardServiceHttp::parsePlayerPipe(line);
        EXPECT_EQ(d.name, "New player") << line;
        EXPECT_EQ(d.ident, "") << line;
        EXPECT_EQ(d.rank + d.score, 0) << line;
        EXPECT_EQ(LeaderboardServiceHttp::parsePlayerResultPipe(line).ident, "") << line;
    }
}

TEST(LeaderboardServiceHttpLines, ListsKeepADefaultEntryForEachBadLine) {
    // Starting at 9 shows that the parser sets the count instead of adding to it. The second call
    // below reuses the variable and must give 1 again, not 2.
    size_t bad = 9;
    // The empty line in the middle becomes a default entry and counts as bad, while the final
    // newline adds nothing, hence three players.
    const auto players =
        LeaderboardServiceHttp::parsePlayerLines("a|A|US|0|0|0|-||0|0|9|1\n\nb|B|FR|0|0|0|-||0|0|8|2\n", bad);
    ASSERT_EQ(players.size(), 3u);
    EXPECT_EQ(bad, 1u);
    EXPECT_EQ(players[0].ident, "a");
    EXPECT_EQ(players[1].name, "New player");
    EXPECT_EQ(players[2].rank, 2);

    // The French line has three fields instead of four. It keeps its place as an empty entry, so
    // Spain is still ranked third.
    const auto countries = LeaderboardServiceHttp::parseCountryLines("US|3|900|500\nFR|1|2\nES|1|10|10", bad);
    ASSERT_EQ(countries.size(), 3u);
    EXPECT_EQ(bad, 1u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(countries[i].rank, i + 1) << "ranks by line, the bad one too";
    EXPECT_EQ(countries[1].countryCode, "");
    EXPECT_EQ(countries[2].value2, 10);
}

TEST(LeaderboardServiceDreamloLines, SixFieldLinesCarryNameAndCountryInOneText) {
    const LeaderboardPlayer p = LeaderboardServiceDreamlo::parsePlayerPipe("id1|250|0|Ann Lee_ES|date|3");
    EXPECT_EQ(p.ident, "id1");
    EXPECT_EQ(p.score, 250);
    EXPECT_EQ(p.name, "Ann Lee");
    EXPECT_EQ(p.countryCode, "ES");
    // The position in the line counts from zero, so 3 becomes rank 4.
    EXPECT_EQ(p.rank, 4);
    // The text is cut at each underscore and its first two parts become name and country, so an
    // underscore inside the name ends it there.
    const LeaderboardPlayer underscore = LeaderboardServiceDreamlo::parsePlayerPipe("id|1|0|Ann_Lee_ES|d|0");
    EXPECT_EQ(underscore.name, "Ann");
    EXPECT_EQ(underscore.countryCode, "Lee");
    EXPECT_EQ(LeaderboardServiceDreamlo::parsePlayerPipe("id|1|0|Ann_ES|d").name, "New player");
}

TEST(LeaderboardSettingsForm, BaseUrlsAndCodesMustHaveTheirForm) {
    for (const char* good :
         {"https://board.example/", "https://board.example:8443/api/", "http://127.0.0.1:8080/lb/"})
        EXPECT_TRUE(LeaderboardSettings::isValidBaseUrl(good)) << good;
    // Plain http is accepted for the loopback address alone. The URL must also end in a slash and
    // carry no query or user name.
    for (const char* bad :
         {"", "http://board.example/", "https://board.example", "https://board.example/?a=1",
          "ftp://127.0.0.1/", "https://user:pw@board.example/", "file:///etc/"})
        EXPECT_FALSE(LeaderboardSettings::isValidBaseUrl(bad)) << bad;
    // A read code is exactly 24 hex digits: the second code fails on its last character, the third
    // on its length of 16.
    EXPECT_TRUE(LeaderboardSettings::isValidDreamloReadCode("0123456789abcdefABCDEF01"));
    EXPECT_FALSE(LeaderboardSettings::isValidDreamloReadCode("0123456789abcdefABCDEF0g"));
    EXPECT_FALSE(LeaderboardSettings::isValidDreamloReadCode("0123456789abcdef"));
    const std::string write(44, 'a');
    EXPECT_TRUE(LeaderboardSettings::isValidDreamloWriteCode(std::string(40, 'a') + "-Z09"));
    EXPECT_FALSE(LeaderboardSettings::isValidDreamloWriteCode(write.substr(1)));
    // This has the full 44 characters, so the slash alone is the reason for refusal; the one
    // before it has only allowed characters but is one too short.
    EXPECT_FALSE(LeaderboardSettings::isValidDreamloWriteCode(std::string(43, 'a') + "/"));
}

} // namespace
