// The rule for request addresses: https anywhere, plain http only to this machine.
#include "common/GameFixture.h"

#include "core/services/RequestUrl.h"

namespace {

using RequestUrlTest = GameTest;

TEST(RequestUrl, AllowsHttpsAndLoopbackHttpOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://photos.example.com/a.png", true},
        {"HTTPS://photos.example.com:8443/a.png?x=1", true},
        {"http://127.0.0.1:8080/png/4x4", true},
        {"http://127.255.3.9/a", true},
        {"http://localhost/a", true},
        {"http://LocalHost:80", true},
        {"http://[::1]:9000/a", true},
        {"http://[0:0:0:0:0:0:0:1]/a", true},
        {"http://192.0.2.7/photo.png", false},
        {"http://photos.example.com/a.png", false},
        {"http://128.0.0.1/a", false},
        {"http://127.0.0.1.example.com/a", false}, // a name that begins like a loopback address
        {"http://127.1/a", false},                 // short forms are not taken as loopback
        {"http://0x7f.0.0.1/a", false},
        {"http://localhost.example.com/a", false},
        {"http://[::2]/a", false},
        {"http://::1/a", false},
        {"http://127.0.0.1@example.com/a", false}, // the host is example.com
        {"https://user:pass@example.com/a", false},
        {"http://127.0.0.1:80x/a", false},
        {"http://127.0.0.1:123456/a", false},
        {"http://127.0.0.1 /a", false},
        {"http://127.0.0.1\\@example.com/a", false},
        {"http://%31%32%37.0.0.1/a", false},
        {"https:///a.png", false},
        {"https://", false},
        {"ftp://127.0.0.1/a", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1/a", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestUrl::isAllowed(c.url), c.allowed) << c.url;
}

TEST_F(RequestUrlTest, ARefusalLogsOneLineWithoutTheQueryOrTheUserPart) {
    EXPECT_TRUE(RequestUrl::allowOrLog("http://127.0.0.1/a?token=t0k", "Photo"));
    EXPECT_TRUE(logLines().empty());
    EXPECT_FALSE(RequestUrl::allowOrLog("http://me:s3cret@example.com/a?token=t0k#part", "Photo"));
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("Photo: refused a request to http://example.com/a?..."), std::string::npos)
        << logLines()[0];
    EXPECT_EQ(logLines()[0].find("t0k"), std::string::npos);
    EXPECT_EQ(logLines()[0].find("s3cret"), std::string::npos);
}

} // namespace
