// What the Java side writes to its log: where a URL goes but not its query string, and no
// notification text unless the host asks for private data in the log.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "bridge/JavaTestSupport.h"
#include "bridge/NativeUtils.h"
#include "common/FileContents.h"

namespace {

class JavaLogTest : public JavaBridgeTest {
protected:
    void SetUp() override {
        JavaBridgeTest::SetUp();
        setJavaSetting("skerrin.log", "true");
    }

    // The Java log lines (stderr) written while `body` runs.
    template <typename Body> std::string javaLog(Body body) {
        std::fflush(stderr);
        const std::string path = tempDir() + "/stderr.txt";
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int saved = ::dup(2);
        ::dup2(file, 2);
        body();
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ::close(file);
        return testsupport::readFile(path);
    }
};

TEST_F(JavaLogTest, OpenedUrlIsLoggedWithoutItsQueryString) {
    const std::string log =
        javaLog([] { NativeUtils::openURL("https://example.org/rate?player=SECRET42#x"); });
    EXPECT_NE(log.find("https://example.org/rate"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET42"), std::string::npos) << log;
}

TEST_F(JavaLogTest, NotificationTextOnlyWhenPrivateDataMayBeLogged) {
    std::string log = javaLog([] { NativeUtils::addLocalNotification("Your chips are waiting", 3600); });
    EXPECT_NE(log.find("notification in 3600 s"), std::string::npos) << log;
    EXPECT_EQ(log.find("chips"), std::string::npos) << log;
    setJavaSetting("skerrin.logPrivateData", "true");
    log = javaLog([] { NativeUtils::addLocalNotification("Your chips are waiting", 60); });
    EXPECT_NE(log.find("Your chips are waiting"), std::string::npos) << log;
}

} // namespace
