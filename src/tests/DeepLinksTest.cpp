/*
 * Tests how deep links become sign-in tokens and how those tokens reach the page. sign_in_tokens,
 * absolute_urls and links_of_scheme are checked as plain functions over argument lists.
 * SignInHandOff is driven through two doubles that write to one shared log vector, so page events
 * and window raises can be asserted as a single ordered sequence. The fixture registers a hub
 * listener before any hand-off call is made.
 */
#include "core/DeepLinks.h"
#include "host/SignInHandOff.h"

#include <gtest/gtest.h>

namespace {

using namespace Treplinor;
using Strings = std::vector<std::string>;

// One table row holds the input URLs and the tokens expected from all of them, in order.
struct TokenCase {
    Strings urls;
    Strings tokens;
};

class SignInTokensTest : public testing::TestWithParam<TokenCase> { };

TEST_P(SignInTokensTest, CollectsEveryTokenOfTheScheme)
{
    EXPECT_EQ(sign_in_tokens(GetParam().urls, "treplinor"), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(Links, SignInTokensTest,
    testing::Values(TokenCase { { "treplinor://auth?token=abc.DEF_123" }, { "abc.DEF_123" } },
        // Form decoding of names and values: "+" is a space, then %XX (so %2B stays a plus).
        TokenCase { { "treplinor://auth?token=a+b%2Bc%7Cd" }, { "a b+c|d" } },
        TokenCase { { "treplinor://auth?%74oken=x" }, { "x" } },
        // Split on the first "=" only; pairs in order; every "token" counts.
        TokenCase { { "treplinor://auth?token=a=b&x=1&token=second" }, { "a=b", "second" } },
        // Host and path are not examined.
        TokenCase { { "treplinor://other/path?token=t1", "treplinor:auth?token=t2" }, { "t1", "t2" } },
        // Other schemes, other names, no query: nothing.
        TokenCase { { "https://treplinor.ro/?token=no", "treplinorx://auth?token=no", "treplinor://auth?tokens=no",
                        "treplinor://auth", "treplinor://auth#token=no" },
            {} },
        // A fragment is not part of the query.
        TokenCase { { "treplinor://auth?token=t#token=fragment" }, { "t" } },
        // Empty pairs are skipped by name; an empty token value is still one pair.
        TokenCase { { "treplinor://auth?&&token=" }, { "" } },
        TokenCase { { "not a url", "treplinor://auth?token=after" }, { "after" } }));

// absolute_urls keeps every argument that has a scheme and drops options, relative and absolute
// paths and the empty string. links_of_scheme narrows the list to the given scheme. Both keep the
// input order.
TEST(SecondLaunchArgumentsTest, KeepsAbsoluteUrlsAndLinksOfTheSchemeInOrder)
{
    Strings const arguments { "--automation", "relative/file.pdf", "/home/ana/x.pdf", "treplinor://auth?token=1",
        "mailto:ana@example.ro", "https://treplinor.ro/", "" };
    EXPECT_EQ(absolute_urls(arguments),
        (Strings { "treplinor://auth?token=1", "mailto:ana@example.ro", "https://treplinor.ro/" }));
    EXPECT_EQ(links_of_scheme(arguments, "treplinor"), (Strings { "treplinor://auth?token=1" }));
}

// Window double: exists() reports the public open flag, and each raise appends "front" to the
// shared log so it lands between page events.
class RecordingWindow final : public MainWindowFront {
public:
    explicit RecordingWindow(std::vector<std::string>& log)
        : m_log(log)
    { }
    bool exists() const override { return open; }
    void bring_to_front() override { m_log.push_back("front"); }
    bool open { true };

private:
    std::vector<std::string>& m_log;
};

// Logs the event name followed by the JSON dump of the payload, so a string token shows up quoted.
// The target id is ignored.
class LoggingPage final : public PageDispatcher {
public:
    explicit LoggingPage(std::vector<std::string>& log)
        : m_log(log)
    { }
    void dispatch(std::uint64_t, nlohmann::json message) override
    {
        m_log.push_back(message["event"].get<std::string>() + " " + message["payload"].dump());
    }

private:
    std::vector<std::string>& m_log;
};

// Declaration order matters: log must exist before page and window take references to it, and
// events must exist before hand_off is built from it.
struct HandOffFixture {
    std::vector<std::string> log;
    LoggingPage page { log };
    EventHub events { page };
    RecordingWindow window { log };
    SignInHandOff hand_off { events, window };

    HandOffFixture() { events.listen("treplinor://auth", 7); }
};

TEST(SignInHandOffTest, EachTokenIsOneEventThenTheWindowComesForward)
{
    HandOffFixture f;
    f.hand_off.handleDeepLinks({ "treplinor://auth?token=a+b&token=c", "https://x.ro/?token=no" });
    // Each token yields its event followed by its own raise, not a single raise at the end. The
    // https link adds nothing.
    EXPECT_EQ(f.log, (Strings { R"(treplinor://auth "a b")", "front", R"(treplinor://auth "c")", "front" }));
}

TEST(SignInHandOffTest, ASecondLaunchComesForwardEvenWithoutAToken)
{
    HandOffFixture f;
    // A second launch raises the window first, even when no token is found.
    f.hand_off.onSecondInstance({ "treplinor://auth?state=1" }, "/home/ana");
    EXPECT_EQ(f.log, (Strings { "front" }));

    f.log.clear();
    f.hand_off.onSecondInstance({ "--flag", "treplinor://auth?token=tok" }, "/");
    EXPECT_EQ(f.log, (Strings { "front", R"(treplinor://auth "tok")", "front" }));
}

TEST(SignInHandOffTest, WithoutTheMainWindowNothingIsSent)
{
    HandOffFixture f;
    // With the window closed, neither a raise nor a token event is logged.
    f.window.open = false;
    f.hand_off.onSecondInstance({ "treplinor://auth?token=tok" }, "/");
    EXPECT_TRUE(f.log.empty());
}

}
