#include "platform/services/Url.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Trace.h"
#include "tests/support/TraceCapture.h"

namespace hl {
namespace {

using nlohmann::json;

// No engine runs here, so the trace's clock is put back to frame 0 by hand.
class UrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Url::SetOpener({});
        Trace::SetClock(0, 0.0);
    }
    void TearDown() override { Url::SetOpener({}); }

    test::TraceCapture trace;
};

TEST_F(UrlTest, OnlyWellFormedHttpAndHttpsAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"http://example.org", true},
        {"https://example.org/terms.html", true},
        {"HTTPS://Example.ORG/terms.html", true},
        {"hTTp://example.org:8080/a?b=c#d", true},
        {"https://192.168.0.1/", true},
        {"https://[2001:db8::1]:443/x", true},
        {"https://example.org/a%20b", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://example.org/", false},
        {"http://", false},
        {"https:///terms.html", false},
        {"http://:80/", false},
        {"https:example.org", false},
        {"https://example.org/terms page.html", false},
        {"https://example.org/\nterms", false},
        {"https://example.org/\x7f", false},
        {"", false},
        {" https://example.org", false},
        {"https://user:pass@example.org/", false},
        {"https://good.example@evil.example/", false},
        {"https://evil.example\\@good.example/", false},
        {"https://example.org:0/", false},
        {"https://example.org:99999/", false},
        {"https://example.org:/", false},
        {"https://exa_mple.org/", false},
        {"https://-example.org/", false},
        {"https://example..org/", false},
        {"https://[::1/", false},
        {"https://example.org/%zz", false},
        {"https://ex\xC3\xA4mple.org/", false},
        {"https://example.org/" + std::string(Url::kMaxLength, 'a'), false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Url::IsAcceptable(c.url, &why), c.accepted) << "\"" << c.url << "\": " << why;
        EXPECT_EQ(why.empty(), c.accepted) << c.url;
    }
}

TEST_F(UrlTest, AnAcceptedAddressIsTracedAndHandedToTheOpener) {
    std::vector<std::string> opened;
    EXPECT_TRUE(Url::Open("https://example.org/terms.html"));  // headless: no opener
    Url::SetOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(Url::Open("HTTP://example.org/"));
    EXPECT_EQ(opened, std::vector<std::string>{"HTTP://example.org/"});

    const std::vector<json> events = trace.Events("url");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0],
              json::parse(R"({"frame":0,"t":0,"ev":"url","url":"https://example.org/terms.html"})"));
    EXPECT_EQ(events[1]["url"], "HTTP://example.org/");
}

TEST_F(UrlTest, ARefusedAddressIsLoggedAndNeverReachesTheOpener) {
    int calls = 0;
    Url::SetOpener([&calls](const std::string&) { return ++calls > 0; });
    EXPECT_FALSE(Url::Open("javascript:alert(1)"));
    EXPECT_FALSE(Url::Open("https://example.org/\n$(reboot)"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(trace.Events("url").empty());
    const std::vector<json> logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("only http:// and https://"), std::string::npos);
    EXPECT_EQ(logs[1]["text"].get<std::string>().find('\n'), std::string::npos);
}

TEST_F(UrlTest, AnOpenerThatFailsOrThrowsMakesOpenReturnFalse) {
    Url::SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Url::Open("https://example.org/"));
    Url::SetOpener([](const std::string&) -> bool { throw std::runtime_error("no browser"); });
    EXPECT_FALSE(Url::Open("https://example.org/"));
    const std::vector<json> logs = trace.Events("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[1]["text"].get<std::string>().find("no browser"), std::string::npos);
}

}  // namespace
}  // namespace hl
