/*
 * Tests the demo-only sign-in page under /desktop/auth/google. The page lists demo accounts in a
 * script-free HTML form. A POST with a one-time nonce and an account redirects with a new session
 * token. The fixture seeds the demo and copies public_ui_url into the config; WebReturnTest fills
 * that member first, so return=web redirects to the UI with the token in the fragment. Without the
 * demo, both routes answer 404.
 */
#include "support/ServiceFixture.h"

#include <regex>

namespace treplinor::testing {
namespace {

Headers const FORM { { "Content-Type", "application/x-www-form-urlencoded" } };

class WebSignInStandInTest : public ServiceFixture {
protected:
    void configure(app::ServiceConfig& config) override
    {
        seed_demo(config);
        config.public_ui_url = public_ui_url;
    }

    // Takes the hex nonce from the page's hidden field. If there is no match, the expectation
    // fails and an empty string is returned.
    std::string nonce_of(Reply const& page)
    {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(page.body, match, std::regex(R"re(name="nonce" value="([0-9a-f]+)")re")))
            << page.body;
        return match[1].str();
    }

    // Posts the raw form body, with the form content type unless other headers are given.
    Reply choose(std::string const& fields, Headers headers = FORM)
    {
        return m_client->raw("POST", "/desktop/auth/google", fields, headers);
    }

    std::string public_ui_url;
};

TEST_F(WebSignInStandInTest, ADemoAccountIsHandedToTheProgramWithARealSession)
{
    auto page = m_client->get("/desktop/auth/google");
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(page.header("Content-Type").starts_with("text/html"));
    EXPECT_NE(page.body.find("Conectare cu Google"), std::string::npos);
    EXPECT_NE(page.body.find("Andreea Ionescu"), std::string::npos);
    // The page must carry no script and no http link, and its CSP may allow only hashed styles.
    EXPECT_EQ(page.body.find("<script"), std::string::npos);
    EXPECT_EQ(page.body.find("http"), std::string::npos) << "no external resources";
    EXPECT_TRUE(page.header("Content-Security-Policy").starts_with("default-src 'none'; style-src 'sha256-"));

    auto const nonce = nonce_of(page);
    auto reply = choose("nonce=" + nonce + "&account=demo.admin");
    ASSERT_EQ(reply.status, 303) << reply.body;
    std::smatch match;
    auto const location = reply.header("Location");
    ASSERT_TRUE(std::regex_match(location, match, std::regex(R"(treplinor://auth\?token=([0-9a-f]{64}))"))) << location;
    auto me = m_client->get("/api/v1/me", auth(match[1].str()));
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.json["data"]["email"], "demo.admin@exemplu.test");

    // The nonce is spent: the same form cannot sign anybody in again.
    auto replay = choose("nonce=" + nonce + "&account=demo.admin");
    // The reused nonce gets 403 and no redirect.
    EXPECT_EQ(replay.status, 403);
    EXPECT_FALSE(replay.has_header("Location"));
}

TEST_F(WebSignInStandInTest, RefusesForgedExpiredAndUnlistedChoices)
{
    struct Case {
        char const* what;
        std::string fields;
        int status;
    };
    auto const fresh = [&] { return nonce_of(m_client->get("/desktop/auth/google")); };
    // This nonce is taken before the clock moves 11 minutes, so it has expired while each fresh()
    // nonce is new.
    std::string const expiring = fresh();
    m_clock.advance(11 * 60);
    for (auto const& c : {
             Case { "no nonce (another site's form)", "account=demo.admin", 403 },
             Case { "made-up nonce", "nonce=" + std::string(64, 'a') + "&account=demo.admin", 403 },
             Case { "expired nonce", "nonce=" + expiring + "&account=demo.admin", 403 },
             Case { "not a demo account", "nonce=" + fresh() + "&account=ana", 400 },
             Case { "account with a second factor", "nonce=" + fresh() + "&account=demo.contabil", 403 },
         }) {
        // Every refusal returns an error page with no Location. An account that is not a demo
        // account gives 400, and the others give 403.
        auto reply = choose(c.fields);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_FALSE(reply.has_header("Location")) << c.what;
        EXPECT_NE(reply.body.find("Conectarea nu a reușit"), std::string::npos) << c.what;
    }
    // The account with a second factor is shown, but cannot be chosen.
    auto page = m_client->get("/desktop/auth/google");
    EXPECT_NE(page.body.find("disabled>Raluca Constantin"), std::string::npos);
}

class WebReturnTest : public WebSignInStandInTest {
protected:
    void SetUp() override
    {
        // Must be set before the base SetUp, which is where configure copies it into the config.
        public_ui_url = "http://127.0.0.1:4173/";
        WebSignInStandInTest::SetUp();
    }
};

TEST_F(WebReturnTest, ABrowserSignInReturnsToTheUiWithTheTokenInTheFragment)
{
    auto page = m_client->get("/desktop/auth/google?return=web");
    ASSERT_EQ(page.status, 200);
    auto reply = choose("nonce=" + nonce_of(page) + "&return=web&account=demo.locatar");
    ASSERT_EQ(reply.status, 303);
    std::smatch match;
    auto const location = reply.header("Location");
    ASSERT_TRUE(std::regex_match(
        location, match, std::regex(R"(http://127\.0\.0\.1:4173/auth/google-complete#token=([0-9a-f]{64}))")))
        << location;
    EXPECT_EQ(m_client->get("/api/v1/me", auth(match[1].str())).json["data"]["email"], "demo.locatar@exemplu.test");
}

TEST_F(ServiceFixture, WithoutTheDemoThereIsNoStandIn)
{
    // The bare fixture seeds no demo, so both the page and the POST answer 404.
    EXPECT_EQ(m_client->get("/desktop/auth/google").status, 404);
    EXPECT_EQ(m_client->raw("POST", "/desktop/auth/google", "account=demo.admin", FORM).status, 404);
}

}
}
