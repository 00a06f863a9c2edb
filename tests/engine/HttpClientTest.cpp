/*
 * Drives the HTTP client end to end against a local peer over loopback and checks what each
 * response callback reports. A test calls get(), which sends a request and hands back a shared
 * Reply that stays empty until the callback fills it; pumpUntil() then steps engine frames until
 * the awaited replies are in or a wall-clock limit passes. Callbacks run inside those steps, so a
 * test that stops stepping sees no replies. The client is one instance shared by the tests, so
 * time-outs are set and restored around each test, and the certificate file and proxy switch are
 * put back by the tests that change them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "common/EngineFixture.h"
#include "common/HttpPeer.h"
#include "engine/Director.h"
#include "engine/actions/Scheduler.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using Clock = std::chrono::steady_clock;

namespace {

// Short limits keep a hung request down to 1.5 seconds of test time. The bounds checked below are
// derived from these values, so they move along when these change.
constexpr float kConnectTimeout = 1.0f;
constexpr float kTotalTimeout = 1.5f;

// What one callback saw, copied out so that a test can look at it after the response is gone. The
// test and the callback share ownership, so a callback may still write here when the test has
// already dropped its pointer.
struct Reply {
    bool done = false;
    bool succeeded = false;
    int status = 0;
    std::string body;
    // Holds the full size even for a large body, where `body` itself stays empty.
    size_t bodySize = 0;
    std::string error;
    bool onGameThread = false;
    bool duringStep = false;
    bool requestMatches = false;
    double seconds = 0.0; // from send to callback
    int order = 0;        // 1 for the first callback of the test
};

// Callbacks made by get() point back to this fixture, so none may run once it is destroyed;
// TearDown checks that no request is left pending.
class HttpClientTest : public EngineTest {
protected:
    // One peer for the suite: starting the interpreter costs more than most tests.
    static void SetUpTestSuite() { _peerStorage = new HttpPeer(); }
    static void TearDownTestSuite() {
        delete _peerStorage;
        _peerStorage = nullptr;
    }
    void SetUp() override {
        EngineTest::SetUp();
        client()->setTimeouts(kConnectTimeout, kTotalTimeout);
        // Taken on the thread that later calls step(), which is where callbacks are expected to
        // run.
        _gameThread = std::this_thread::get_id();
    }
    void TearDown() override {
        // The client outlives the fixture, so the short test limits must not carry over to later
        // users.
        client()->setTimeouts(HttpClient::kDefaultConnectTimeout, HttpClient::kDefaultTotalTimeout);
        EngineTest::TearDown(); // the director's reset cancels what is left
        EXPECT_EQ(client()->getPendingCount(), 0u);
    }

    static HttpClient* client() { return HttpClient::getInstance(); }

    // Sends a GET and returns at once with `done` still false. The reply is filled only while
    // frames are stepped, so callers have to pump before they read it.
    std::shared_ptr<Reply> get(const std::string& url) {
        auto reply = std::make_shared<Reply>();
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setRequestType(HttpRequest::Type::Get);
        // Read before send(), so `seconds` includes any wait for a free transfer slot as well as
        // the transfer.
        const auto sent = Clock::now();
        // The request is captured as a plain pointer and only compared. An owning reference inside
        // a callback that the request itself stores would make a cycle and keep both alive.
        request->setResponseCallback([this, reply, request, sent](HttpClient* c, HttpResponse* response) {
            reply->done = true;
            reply->succeeded = response->isSucceeded();
            reply->status = response->getStatusCode();
            reply->bodySize = response->getBody().size();
            // Skips copying the bodies of many megabytes: 4095 bytes are copied, 4096 leave only
            // the size.
            if (reply->bodySize < 4096)
                reply->body.assign(response->getBody().begin(), response->getBody().end());
            reply->error = response->getErrorText();
            reply->onGameThread = std::this_thread::get_id() == _gameThread && c == client();
            reply->duringStep = _stepping;
            reply->requestMatches = response->getRequest() == request;
            reply->seconds = std::chrono::duration<double>(Clock::now() - sent).count();
            reply->order = ++_callbacks;
        });
        client()->send(request);
        return reply;
    }

    // Steps frames until `done` holds or `limit` seconds of wall time have passed.
    template <typename Pred> bool pumpUntil(Pred done, double limit) {
        const auto start = Clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(Clock::now() - start).count() > limit) return false;
            // Raised only around step(), so a callback that fires at another moment records
            // duringStep as false.
            _stepping = true;
            step();
            _stepping = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // A certificate for 127.0.0.1 signed by its own key; false when openssl could not make it.
    static bool makeSelfSignedCertificate(const std::string& cert, const std::string& key) {
        // The address is also given as a subject alternative name because checks of an IP host
        // look there rather than at the common name. With -nodes the key is written without a
        // passphrase, so the server can load it unattended.
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                    "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                    key + " -out " + cert + " > /dev/null 2>&1";
        // A missing openssl makes the shell return a nonzero status, which the callers turn into a
        // skipped test.
        return std::system(command.c_str()) == 0;
    }

    // An empty list counts as done, so callers fill it before they pump.
    static bool allDone(const std::vector<std::shared_ptr<Reply>>& replies) {
        for (const auto& r : replies) {
            if (!r->done) return false;
        }
        return true;
    }

    static HttpPeer* _peerStorage;
    // Bound when each fixture object is built. That happens after SetUpTestSuite, so the pointer
    // is already set.
    HttpPeer& _peer = *_peerStorage;
    std::thread::id _gameThread;
    bool _stepping = false;
    // Counts callbacks within one test; a new fixture starts again from zero.
    int _callbacks = 0;
};

HttpPeer* HttpClientTest::_peerStorage = nullptr;

TEST_F(HttpClientTest, SuccessGivesTheBodyAndStatus200OnTheGameThreadDuringAStep) {
    ASSERT_TRUE(_peer.isRunning());
    auto reply = get(_peer.url("/ok"));
    // The reply waits in the queue until a frame step drains it.
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    // Waits for the worker without stepping. A reply that is queued while `done` is still false
    // shows that delivery needs a frame.
    const auto start = Clock::now();
    while (scheduler->getGameThreadQueueSize() == 0 && Clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(reply->done) << "no callback outside a frame step";
    ASSERT_TRUE(pumpUntil([&] { return reply->done; }, 5.0));
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "hello");
    EXPECT_EQ(reply->error, "");
    EXPECT_TRUE(reply->onGameThread);
    EXPECT_TRUE(reply->duringStep);
    EXPECT_TRUE(reply->requestMatches);
}

TEST_F(HttpClientTest, EveryFaultEndsInAFailedResponseWithinTheTimeOut) {
    ASSERT_TRUE(_peer.isRunning());
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/ok";
    // A null `body` means the body is not compared, while "" demands an empty one. Status -1
    // stands for a transfer that gave no usable HTTP answer; 404 and 500 keep their real status
    // and body but still count as failures.
    struct Case {
        const char* what;
        std::string url;
        int status;
        const char* body;
    };
    // The first two entries must stay in front: the lower time bounds at the end read replies 0
    // and 1.
    const Case cases[] = {
        {"slow", _peer.url("/slow"), -1, nullptr},
        {"no answer", _peer.url("/hang"), -1, ""},
        {"cut mid-body", _peer.url("/cut"), -1, "0123456789"},
        {"garbage", _peer.url("/garbage"), -1, nullptr},
        {"server error", _peer.url("/status/500"), 500, "status 500"},
        {"not found", _peer.url("/status/404"), 404, "status 404"},
        {"no content is a success", _peer.url("/status/204"), 204, ""},
        {"too many redirects", _peer.url("/redirect/6"), -1, nullptr},
        {"refused", refused, -1, ""},
        {"other scheme", "ftp://127.0.0.1/file", -1, ""},
        {"file scheme", "file:///etc/hostname", -1, ""},
        {"empty url", "", -1, ""},
        {"tls to a plain server", _peer.url("/ok", "https"), -1, ""},
    };
    std::vector<std::shared_ptr<Reply>> replies;
    for (const Case& c : cases)
        replies.push_back(get(c.url));
    ASSERT_TRUE(pumpUntil([&] { return allDone(replies); }, 10.0));
    for (size_t i = 0; i < replies.size(); ++i) {
        const Case& c = cases[i];
        const Reply& r = *replies[i];
        // Only 2xx is a success, so 204 passes with an empty body and needs no error text, while
        // 404 must bring one.
        const bool expectSuccess = c.status >= 200 && c.status <= 299;
        EXPECT_EQ(r.succeeded, expectSuccess) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        if (c.body) {
            EXPECT_EQ(r.body, c.body) << c.what;
        }
        if (!expectSuccess) {
            EXPECT_NE(r.error, "") << c.what;
        }
        // The two slow ones hold two of the four slots, so nobody waits for a slot
        // longer than one total time-out.
        EXPECT_LT(r.seconds, 2.0 * kTotalTimeout + 0.5) << c.what;
    }
    // With 0.1 seconds of slack the floor is 1.4 seconds, so a request that failed early for some
    // other reason does not pass as a time-out.
    EXPECT_GE(replies[0]->seconds, kTotalTimeout - 0.1) << "slow ends at the total time-out";
    EXPECT_GE(replies[1]->seconds, kTotalTimeout - 0.1) << "no answer ends at the total time-out";
}

// The allowed side of the redirect limit; the fault table above covers the sixth redirect, which
// fails.
TEST_F(HttpClientTest, FiveRedirectsAreFollowed) {
    ASSERT_TRUE(_peer.isRunning());
    auto reply = get(_peer.url("/redirect/5"));
    ASSERT_TRUE(pumpUntil([&] { return reply->done; }, 5.0));
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->body, "landed");
}

TEST_F(HttpClientTest, BodyOver16MiBIsCutOffAndFails) {
    ASSERT_TRUE(_peer.isRunning());
    // The usual 1.5 seconds could be too short for bodies this large. The pump below waits 25
    // seconds, longer than the 20 allowed here, so even a timed-out transfer would deliver its
    // reply first.
    client()->setTimeouts(5.0f, 20.0f);
    // Tests both sides of the boundary: exactly the limit succeeds, one byte more fails yet still
    // hands over the bytes up to the limit.
    auto atLimit = get(_peer.url("/body/" + std::to_string(HttpClient::kMaxBodyBytes)));
    auto over = get(_peer.url("/body/" + std::to_string(HttpClient::kMaxBodyBytes + 1)));
    ASSERT_TRUE(pumpUntil([&] { return atLimit->done && over->done; }, 25.0));
    EXPECT_TRUE(atLimit->succeeded);
    EXPECT_EQ(atLimit->bodySize, HttpClient::kMaxBodyBytes);
    EXPECT_FALSE(over->succeeded);
    EXPECT_EQ(over->status, -1);
    EXPECT_EQ(over->bodySize, HttpClient::kMaxBodyBytes) << "what arrived, up to the limit";
}

TEST_F(HttpClientTest, CallbacksComeInTheOrderTransfersFinish) {
    ASSERT_TRUE(_peer.isRunning());
    // The slower request is sent first, so delivery in sending order would swap the two numbers.
    // The delays differ by 680 ms, which leaves room for scheduling noise.
    auto late = get(_peer.url("/delay/700"));
    auto early = get(_peer.url("/delay/20"));
    ASSERT_TRUE(pumpUntil([&] { return late->done && early->done; }, 5.0));
    EXPECT_EQ(early->order, 1);
    EXPECT_EQ(late->order, 2);
}

TEST_F(HttpClientTest, AtMostFourTransfersRunAtOnce) {
    ASSERT_TRUE(_peer.isRunning());
    // The peer serves the whole suite, so its peak count is cleared first, and that has to finish
    // before the batch starts.
    auto cleared = get(_peer.url("/stats/reset"));
    ASSERT_TRUE(pumpUntil([&] { return cleared->done; }, 5.0));
    std::vector<std::shared_ptr<Reply>> replies;
    // Nine requests over four slots run as 4, 4 and 1, about 450 ms in all, well inside the total
    // time-out. The exact match on 4 below also fails if the client uses fewer slots than it may.
    for (int i = 0; i < 9; ++i)
        replies.push_back(get(_peer.url("/delay/150")));
    ASSERT_TRUE(pumpUntil([&] { return allDone(replies); }, 10.0));
    for (const auto& r : replies)
        EXPECT_TRUE(r->succeeded);
    auto stats = get(_peer.url("/stats"));
    ASSERT_TRUE(pumpUntil([&] { return stats->done; }, 5.0));
    EXPECT_EQ(stats->body, "max_concurrent=4");
}

TEST_F(HttpClientTest, RequestIsHeldFromSendToTheEndOfItsCallback) {
    ASSERT_TRUE(_peer.isRunning());
    // Tracks the request's lifetime indirectly: the callback holds a copy, so the sentinel lives
    // as long as the callback stored in the request.
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> alive = sentinel;
    bool aliveInCallback = false;
    bool called = false;
    {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(_peer.url("/delay/100"));
        request->setResponseCallback(
            [sentinel, &alive, &aliveInCallback, &called](HttpClient*, HttpResponse*) {
                aliveInCallback = !alive.expired();
                called = true;
            });
        // Drops the test's own reference, leaving the callback's copy as the owner that `alive`
        // observes.
        sentinel.reset();
        client()->send(request);
    }
    // Without the pool's reference, the request can survive only because the client holds it.
    engine::Director::getInstance()->drainAutoreleasePool();
    EXPECT_FALSE(alive.expired()) << "the client holds the request";
    ASSERT_TRUE(pumpUntil([&] { return called; }, 5.0));
    EXPECT_TRUE(aliveInCallback);
    // Gives the client one more frame to let go of references left from the callback's frame.
    step();
    EXPECT_TRUE(alive.expired()) << "released after the callback";
}

TEST_F(HttpClientTest, ResetCancelsTransfersAndRunsNoCallbacks) {
    ASSERT_TRUE(_peer.isRunning());
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> alive = sentinel;
    std::vector<std::shared_ptr<Reply>> replies;
    // The first two occupy two slots and stay in flight, while the rest finish through the other
    // two. The reset therefore meets both running transfers and finished replies that are still
    // queued, as no frame is stepped in between.
    for (const char* path : {"/hang", "/slow", "/delay/50", "/delay/50", "/ok", "/ok"})
        replies.push_back(get(_peer.url(path)));
    HttpRequest* held = HttpRequest::create();
    held->setUrl(_peer.url("/ok"));
    held->setResponseCallback(
        [sentinel](HttpClient*, HttpResponse*) { ADD_FAILURE() << "callback after reset"; });
    client()->send(held);
    sentinel.reset();
    // Let the quick ones finish on the worker so their replies already wait in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // The hung request has about 1.3 of its 1.5 seconds left here, so a reset that waited for it
    // would break the half-second bound.
    const auto start = Clock::now();
    client()->reset();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 0.5) << "reset does not wait";
    EXPECT_EQ(client()->getPendingCount(), 0u);
    // Runs frames after the reset, so a reply wrongly left in the queue would get its chance to
    // call back.
    advance(0.3);
    for (const auto& r : replies)
        EXPECT_FALSE(r->done);
    engine::Director::getInstance()->drainAutoreleasePool();
    EXPECT_TRUE(alive.expired()) << "cancelled requests are released";

    // The client keeps working after a reset.
    auto after = get(_peer.url("/ok"));
    ASSERT_TRUE(pumpUntil([&] { return after->done; }, 5.0));
    EXPECT_TRUE(after->succeeded);
    // The counter moves in every callback from get(), so 1 confirms that none of the cancelled
    // requests reached theirs.
    EXPECT_EQ(after->order, 1);
}

TEST_F(HttpClientTest, TimeOutsAreRefusedUnlessPositive) {
    // Each call pairs one bad value with a good one, and neither may be applied: the 5.0 here must
    // not replace the total of 1.5, nor the 2.0 below the connect limit of 1.0. Each refusal logs
    // one line.
    client()->setTimeouts(0.0f, 5.0f);
    client()->setTimeouts(2.0f, -1.0f);
    EXPECT_EQ(client()->getConnectTimeout(), kConnectTimeout);
    EXPECT_EQ(client()->getTotalTimeout(), kTotalTimeout);
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(HttpClientTest, FailureLogLineLeavesOutTheQueryString) {
    auto reply =
        get("http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/login.php?guid=SECRET123");
    ASSERT_TRUE(pumpUntil([&] { return reply->done; }, 5.0));
    // Requiring the path as well proves that the failure was logged at all; otherwise a missing
    // line would satisfy the second check.
    EXPECT_TRUE(logContains("/login.php"));
    EXPECT_FALSE(logContains("SECRET123"));
}

// Certificates are checked: a server with a self-signed certificate is refused.
TEST_F(HttpClientTest, SelfSignedCertificateIsRefused) {
    const std::string cert = tempDir() + "/cert.pem";
    const std::string key = tempDir() + "/key.pem";
    if (!makeSelfSignedCertificate(cert, key)) GTEST_SKIP() << "openssl is not available";
    // A second peer that speaks TLS, living only for this test.
    HttpPeer tls("http_peer.py", {"--tls", cert, key});
    ASSERT_TRUE(tls.isRunning());
    auto reply = get(tls.url("/ok", "https"));
    ASSERT_TRUE(pumpUntil([&] { return reply->done; }, 5.0));
    EXPECT_FALSE(reply->succeeded);
    EXPECT_EQ(reply->status, -1);
}

// Twelve hung requests fill the slots three times over; none of the thirteen may wait past
// its own time-out, counted from its send.
TEST_F(HttpClientTest, TotalTimeOutCountsFromTheSendNotFromAFreeSlot) {
    ASSERT_TRUE(_peer.isRunning());
    std::vector<std::shared_ptr<Reply>> replies;
    for (int i = 0; i < 12; ++i)
        replies.push_back(get(_peer.url("/hang")));
    // Changed after the twelve were sent, and they are still held to 1.5 seconds: a request keeps
    // the limit in force at its send.
    client()->setTimeouts(kConnectTimeout, 0.5f);
    auto thirteenth = get(_peer.url("/ok"));
    ASSERT_TRUE(pumpUntil([&] { return allDone(replies) && thirteenth->done; }, 10.0));
    // If time counted from getting a slot, the second group of four would end near 3.0 seconds and
    // the third near 4.5. All twelve must instead end between 1.4 and 2.0.
    for (const auto& r : replies) {
        EXPECT_FALSE(r->succeeded);
        EXPECT_LT(r->seconds, kTotalTimeout + 0.5);
        EXPECT_GE(r->seconds, kTotalTimeout - 0.1);
    }
    EXPECT_FALSE(thirteenth->succeeded) << "no slot came free within its half second";
    // The first slot comes free at about 1.5 seconds, long after this request's half second, so it
    // must fail by time-out while still waiting.
    EXPECT_NE(thirteenth->error.find("Timeout"), std::string::npos) << thirteenth->error;
    EXPECT_LT(thirteenth->seconds, 0.5 + 0.4);
}

TEST_F(HttpClientTest, RedirectFromHttpsToHttpIsRefused) {
    ASSERT_TRUE(_peer.isRunning());
    const std::string cert = tempDir() + "/cert.pem";
    const std::string key = tempDir() + "/key.pem";
    if (!makeSelfSignedCertificate(cert, key)) GTEST_SKIP() << "openssl is not available";
    HttpPeer tls("http_peer.py", {"--tls", cert, key});
    ASSERT_TRUE(tls.isRunning());
    // Makes the client accept the peer's own certificate, so a refusal below comes from the
    // redirect rule and not from the certificate check.
    client()->setCertificateAuthorityFile(cert);
    struct Case {
        const char* what;
        std::string url;
        bool succeeds;
    };
    // Each /to? address redirects to the URL after the question mark, so nested ones make chains.
    // The third case starts on plain http and is still refused, which shows that every hop counts
    // and not just the first scheme.
    const Case cases[] = {
        {"https to http", tls.url("/to?" + _peer.url("/ok"), "https"), false},
        {"https to https to http", tls.url("/to?" + tls.url("/to?" + _peer.url("/ok"), "https"), "https"),
         false},
        {"http to https to http", _peer.url("/to?" + tls.url("/to?" + _peer.url("/ok"), "https")), false},
        {"https to https", tls.url("/to?" + tls.url("/ok", "https"), "https"), true},
        {"http to https", _peer.url("/to?" + tls.url("/ok", "https")), true},
        {"http to http", _peer.url("/to?" + _peer.url("/ok")), true},
    };
    std::vector<std::shared_ptr<Reply>> replies;
    for (const Case& c : cases)
        replies.push_back(get(c.url));
    // Kept in a variable because a failed ASSERT leaves the test at once, which would skip putting
    // the shared client's certificate setting back.
    const bool finished = pumpUntil([&] { return allDone(replies); }, 10.0);
    client()->setCertificateAuthorityFile("");
    ASSERT_TRUE(finished);
    for (size_t i = 0; i < replies.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(replies[i]->succeeded, cases[i].succeeds) << replies[i]->error;
        if (cases[i].succeeds) {
            EXPECT_EQ(replies[i]->body, "hello");
        } else {
            // The text pins down the reason, so a failure from some other cause does not pass.
            EXPECT_NE(replies[i]->error.find("https to http"), std::string::npos) << replies[i]->error;
            EXPECT_EQ(replies[i]->status, -1);
        }
    }
}

// The environment's proxy would see every request, query strings included.
TEST_F(HttpClientTest, ProxyFromTheEnvironmentOnlyWhenTold) {
    ASSERT_TRUE(_peer.isRunning());
    HttpPeer proxy;
    ASSERT_TRUE(proxy.isRunning());
    // Both spellings are cleared, and the exemption lists too, so the settings of the machine
    // running the test cannot decide the outcome.
    const char* names[] = {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* name : names) {
        // The value is copied before the variable is removed, since the pointer from getenv may
        // not stay valid after that.
        if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        ::unsetenv(name);
    }
    ::setenv("http_proxy", proxy.url("").c_str(), 1);
    // Sent with the proxy variable set but the switch untouched, so it must reach the peer
    // directly.
    auto direct = get(_peer.url("/ok"));
    ASSERT_TRUE(pumpUntil([&] { return direct->done; }, 5.0));
    client()->setUseEnvironmentProxy(true);
    auto proxied = get(_peer.url("/ok"));
    // Held back until the switch and the environment are restored, as both outlast this test.
    const bool finished = pumpUntil([&] { return proxied->done; }, 5.0);
    client()->setUseEnvironmentProxy(false);
    ::unsetenv("http_proxy");
    for (const auto& [name, value] : saved)
        ::setenv(name.c_str(), value.c_str(), 1);
    ASSERT_TRUE(finished);
    // The same URL gives two different bodies, and that tells which of the two peers answered.
    EXPECT_EQ(direct->body, "hello");
    EXPECT_EQ(proxied->body, "proxied");
}

} // namespace
