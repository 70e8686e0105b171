/*
 * End-to-end tests of the authentication endpoints, driving the running service through the
 * fixture's HTTP client. Second-factor codes and reset tokens are read from the latest mail in the
 * fixture's outbox, and throttling windows and expiries are crossed by advancing the fixture's
 * clock. The cases cover password sign-in, token storage, error shapes, two-factor challenges and
 * their limits, logout, login throttling, the client address behind a trusted proxy, password
 * reset and privacy consent.
 */
#include "support/ServiceFixture.h"

#include <fstream>
#include <iterator>
#include <regex>

namespace treplinor::testing {
namespace {

class AuthTest : public ServiceFixture {
protected:
    // Every login through this helper names the device "desktop"; the password defaults to the
    // fixture's PASSWORD.
    Reply login(std::string const& email, std::string const& password = PASSWORD)
    {
        return m_client->post(
            "/api/v1/auth/login", { { "email", email }, { "password", password }, { "device_name", "desktop" } });
    }

    // The last mail's first match of the pattern (a code or a token).
    std::string from_last_mail(std::string const& pattern)
    {
        // Returns the first capture group of the newest mail, or an empty string when there is no
        // mail or no match, so callers assert on the result.
        auto mails = outbox();
        if (mails.empty())
            return {};
        std::smatch match;
        auto const body = mails.back()["body"].get<std::string>();
        return std::regex_search(body, match, std::regex(pattern)) ? match[1].str() : std::string();
    }

    // Only the latest challenge's code is found, because only the last mail is searched.
    std::string two_factor_code() { return from_last_mail(R"(\b(\d{6})\b)"); }
    std::string reset_token() { return from_last_mail(R"(token=([0-9a-f]+))"); }

    Reply verify(std::string const& temp_token, std::string const& code)
    {
        return m_client->post("/api/v1/auth/verify-2fa", { { "temp_token", temp_token }, { "code", code } });
    }

    Reply reset(std::string const& token, std::string const& email, std::string const& password = "parola-noua-22")
    {
        return m_client->post("/api/v1/auth/reset-password",
            { { "token", token }, { "email", email }, { "password", password },
                { "password_confirmation", password } });
    }
};

TEST_F(AuthTest, PasswordSignInGivesATokenThatOpensMe)
{
    add_user("ana@exemplu.ro");
    // Blanks around the address and mixed case still match the account stored in lower case.
    auto reply = login("  Ana@Exemplu.RO ");
    ASSERT_EQ(reply.status, 200) << reply.body;
    auto const token = reply.json["token"].get<std::string>();
    EXPECT_GE(token.size(), 64u);
    EXPECT_EQ(reply.json["user"]["email"], "ana@exemplu.ro");
    EXPECT_FALSE(reply.json["user"].contains("password_hash"));

    auto me = m_client->get("/api/v1/me", auth(token));
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.json["data"]["email"], "ana@exemplu.ro");
    EXPECT_EQ(me.json["data"]["privacy_accepted"], true);
}

TEST_F(AuthTest, TokensAreStoredOnlyAsDigests)
{
    add_user("ana@exemplu.ro");
    auto const token = sign_in("ana@exemplu.ro");
    stop();
    // The raw bytes of the database file and of its file with "-wal" appended are searched for the
    // issued token in clear text.
    for (auto const& suffix : { "", "-wal" }) {
        std::ifstream file(m_database.string() + suffix, std::ios::binary);
        std::string const bytes { std::istreambuf_iterator<char>(file), {} };
        EXPECT_EQ(bytes.find(token), std::string::npos) << "token in clear in the database" << suffix;
    }
}

TEST_F(AuthTest, FailedSignInAnswersWithTheRightStatusAndShape)
{
    add_user("ana@exemplu.ro");
    struct Case {
        Json body;
        int status;
        std::string field; // expected in "errors", empty for none
    };
    // Each case must answer with a JSON object and a non-empty message; the 422 cases must also
    // list the named field in "errors" as an array.
    for (auto const& c : std::vector<Case> {
             { { { "email", "ana@exemplu.ro" }, { "password", "gresita-123" } }, 401, "" },
             { { { "email", "nimeni@exemplu.ro" }, { "password", PASSWORD } }, 401, "" },
             { { { "email", "" }, { "password", PASSWORD } }, 422, "email" },
             { { { "email", "fara-arond" }, { "password", PASSWORD } }, 422, "email" },
             { { { "email", "ana@exemplu.ro" } }, 422, "password" },
             { { { "email", 42 }, { "password", PASSWORD } }, 422, "email" },
         }) {
        auto reply = m_client->post("/api/v1/auth/login", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body.dump();
        ASSERT_TRUE(reply.json.is_object()) << reply.body;
        EXPECT_FALSE(reply.json.value("message", "").empty());
        if (!c.field.empty()) {
            EXPECT_TRUE(reply.json["errors"][c.field].is_array()) << reply.body;
        }
    }
    // Both unknown account and wrong password read the same, so accounts cannot be discovered.
    EXPECT_EQ(login("ana@exemplu.ro", "gresita-123").json["message"], login("nimeni@exemplu.ro").json["message"]);
}

TEST_F(AuthTest, SecondFactorSignInWithTheMailedCode)
{
    add_user("doi@exemplu.ro", true);
    auto first = login("doi@exemplu.ro");
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(first.json["requires_2fa"], true);
    EXPECT_FALSE(first.json.contains("token"));
    auto const temp_token = first.json["temp_token"].get<std::string>();
    auto const code = two_factor_code();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(outbox().back()["to"], "doi@exemplu.ro");

    // The UI may send the digits with spaces between the pairs.
    auto second = verify(temp_token, code.substr(0, 2) + " " + code.substr(2, 2) + " " + code.substr(4));
    ASSERT_EQ(second.status, 200) << second.body;
    EXPECT_EQ(m_client->get("/api/v1/me", auth(second.json["token"])).status, 200);

    // A temporary token works once.
    auto again = verify(temp_token, code);
    EXPECT_EQ(again.status, 422);
    EXPECT_TRUE(again.json["errors"].contains("temp_token"));
}

TEST_F(AuthTest, FiveWrongCodesSpendTheTemporaryToken)
{
    add_user("doi@exemplu.ro", true);
    auto const temp_token = login("doi@exemplu.ro").json["temp_token"].get<std::string>();
    auto const code = two_factor_code();
    // The wrong code is picked so it can never equal the mailed one.
    auto const wrong = code == "000000" ? std::string("111111") : std::string("000000");

    // The first four misses report "code"; the fifth spends the challenge, so it and later tries,
    // even with the right code, report "temp_token".
    for (int attempt = 1; attempt <= 4; ++attempt) {
        auto reply = verify(temp_token, wrong);
        ASSERT_EQ(reply.status, 422);
        EXPECT_TRUE(reply.json["errors"].contains("code")) << reply.body;
        EXPECT_FALSE(reply.json["errors"].contains("temp_token"));
    }
    auto fifth = verify(temp_token, wrong);
    EXPECT_EQ(fifth.status, 422);
    EXPECT_TRUE(fifth.json["errors"].contains("temp_token")) << fifth.body;

    auto right_too_late = verify(temp_token, code);
    EXPECT_EQ(right_too_late.status, 422);
    EXPECT_TRUE(right_too_late.json["errors"].contains("temp_token"));
}

TEST_F(AuthTest, SecondFactorLimitsChallengesAndWrongCodesPerAccount)
{
    add_user("doi@exemplu.ro", true);
    // Returns a literal that always differs from the given code, the same trick as in the previous
    // test.
    auto const wrong_for = [](std::string const& code) { return code == "000000" ? "111111" : "000000"; };
    // A new challenge ends the previous one, whose right code no longer signs in.
    auto const first = login("doi@exemplu.ro").json["temp_token"].get<std::string>();
    auto const first_code = two_factor_code();
    auto const second = login("doi@exemplu.ro").json["temp_token"].get<std::string>();
    auto const ended = verify(first, first_code);
    EXPECT_EQ(ended.status, 422);
    EXPECT_TRUE(ended.json["errors"].contains("temp_token")) << ended.body;

    // Ten wrong codes across challenges, four on each, and the account is backed off even with the right one.
    auto token = second;
    // New challenges start at wrong = 4 and 8, so the ten misses land 4, 4 and 2 on the second,
    // third and fourth challenges, four challenges in all.
    for (int wrong = 0; wrong < 10; ++wrong) {
        if (wrong > 0 && wrong % 4 == 0)
            token = login("doi@exemplu.ro").json["temp_token"].get<std::string>();
        // two_factor_code reads the newest mail, which belongs to the current token's challenge.
        ASSERT_EQ(verify(token, wrong_for(two_factor_code())).status, 422) << wrong;
    }
    auto const refused = verify(token, two_factor_code());
    EXPECT_EQ(refused.status, 429) << refused.body;
    EXPECT_EQ(refused.json["message"], "Prea multe încercări. Așteaptă un minut și încearcă din nou.");

    // Four challenges so far in this window: a fifth may open, a sixth may not.
    EXPECT_EQ(login("doi@exemplu.ro").status, 200);
    auto const sixth = login("doi@exemplu.ro");
    EXPECT_EQ(sixth.status, 429) << sixth.body;
    EXPECT_FALSE(sixth.header("Retry-After").empty());

    // Just over fifteen minutes later, both the challenge limit and the wrong-code back-off have
    // passed, and a fresh code signs in.
    m_clock.advance(15 * 60 + 1);
    auto const again = login("doi@exemplu.ro");
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(verify(again.json["temp_token"].get<std::string>(), two_factor_code()).status, 200);
}

TEST_F(AuthTest, SecondFactorCodeExpires)
{
    add_user("doi@exemplu.ro", true);
    auto const temp_token = login("doi@exemplu.ro").json["temp_token"].get<std::string>();
    // Eleven minutes pass before the code is used, and the challenge is then reported as spent.
    m_clock.advance(11 * 60);
    auto reply = verify(temp_token, two_factor_code());
    EXPECT_EQ(reply.status, 422);
    EXPECT_TRUE(reply.json["errors"].contains("temp_token"));
}

TEST_F(AuthTest, LogoutRevokesOnlyThatToken)
{
    add_user("ana@exemplu.ro");
    // Two sign-ins of the same account yield two independent tokens.
    auto const desktop = sign_in("ana@exemplu.ro");
    auto const other = sign_in("ana@exemplu.ro");
    EXPECT_EQ(m_client->post("/api/v1/logout", nullptr, auth(desktop)).status, 204);

    auto revoked = m_client->get("/api/v1/me", auth(desktop));
    EXPECT_EQ(revoked.status, 401);
    EXPECT_FALSE(revoked.json.value("message", "").empty());
    EXPECT_EQ(m_client->get("/api/v1/me", auth(other)).status, 200);
}

TEST_F(AuthTest, RepeatedFailuresAreThrottledUntilTheWindowPasses)
{
    add_user("ana@exemplu.ro");
    // After five wrong passwords even the right one is answered 429 with Retry-After; 61 seconds
    // later it is accepted.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login("ana@exemplu.ro", "gresita-123").status, 401);

    auto blocked = login("ana@exemplu.ro");
    EXPECT_EQ(blocked.status, 429);
    EXPECT_FALSE(blocked.header("Retry-After").empty());
    EXPECT_FALSE(blocked.json.value("message", "").empty());

    m_clock.advance(61);
    EXPECT_EQ(login("ana@exemplu.ro").status, 200);
}

TEST_F(AuthTest, OneCallersFailuresDoNotLockOutOtherAccountsBehindTheSameAddress)
{
    add_user("ana@exemplu.ro");
    // Twenty misses on different unknown accounts from one caller are enough to throttle that
    // caller's next failing attempt.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(login("cont" + std::to_string(i) + "@exemplu.ro", "gresita-123").status, 401);
    // The failing caller is backed off …
    auto const blocked = login("ion@exemplu.ro", "gresita-123");
    EXPECT_EQ(blocked.status, 429);
    EXPECT_FALSE(blocked.header("Retry-After").empty());
    // … but not the correct password of everyone else on 127.0.0.1.
    EXPECT_EQ(login("ana@exemplu.ro").status, 200);
}

class BehindProxyTest : public AuthTest {
protected:
    void configure(app::ServiceConfig& config) override { config.trusted_proxy = "127.0.0.1"; }
    Reply login_from(std::string const& forwarded_for, std::string const& password)
    {
        return m_client->post("/api/v1/auth/login", { { "email", "ana@exemplu.ro" }, { "password", password } },
            { { "X-Forwarded-For", forwarded_for } });
    }
};

TEST_F(BehindProxyTest, TheClientAddressComesFromTheTrustedProxysHeader)
{
    add_user("ana@exemplu.ro");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(login_from("10.0.0.1", "gresita-123").status, 401);
    EXPECT_EQ(login_from("10.0.0.1", PASSWORD).status, 429);
    // Only the address the proxy appended counts; what the client put before it is its own invention.
    EXPECT_EQ(login_from("10.0.0.2, 10.0.0.1", PASSWORD).status, 429);
    EXPECT_EQ(login_from("10.0.0.1, 10.0.0.2", PASSWORD).status, 200);
}

TEST_F(AuthTest, PasswordResetWorksOnceAndEndsOldSessions)
{
    add_user("ana@exemplu.ro");
    auto const old_session = sign_in("ana@exemplu.ro");
    ASSERT_EQ(m_client->post("/api/v1/auth/forgot-password", { { "email", "ana@exemplu.ro" } }).status, 200);
    auto const token = reset_token();
    ASSERT_FALSE(token.empty());

    // A successful reset must switch the password and also end a session opened before it.
    auto done = reset(token, "ana@exemplu.ro");
    ASSERT_EQ(done.status, 200) << done.body;
    EXPECT_EQ(login("ana@exemplu.ro", "parola-noua-22").status, 200);
    EXPECT_EQ(login("ana@exemplu.ro", PASSWORD).status, 401);
    EXPECT_EQ(m_client->get("/api/v1/me", auth(old_session)).status, 401);

    // The same token cannot be used a second time, even with a different password.
    auto reused = reset(token, "ana@exemplu.ro", "alta-parola-33");
    EXPECT_EQ(reused.status, 422);
    EXPECT_TRUE(reused.json["errors"].contains("token"));
    // The UI recognises an expired or invalid link by these words in the message.
    EXPECT_NE(reused.json["message"].get<std::string>().find("invalid"), std::string::npos);
}

TEST_F(AuthTest, ResetLinkExpiresAfterAnHourAndNeedsTheMatchingEmail)
{
    add_user("ana@exemplu.ro");
    add_user("ion@exemplu.ro");
    m_client->post("/api/v1/auth/forgot-password", { { "email", "ana@exemplu.ro" } });
    auto const token = reset_token();

    // A token is refused for another account's email and, past one hour, for its own; the last
    // login shows neither attempt changed the password.
    EXPECT_EQ(reset(token, "ion@exemplu.ro").status, 422);
    m_clock.advance(60 * 60 + 1);
    EXPECT_EQ(reset(token, "ana@exemplu.ro").status, 422);
    EXPECT_EQ(login("ana@exemplu.ro").status, 200);
}

TEST_F(AuthTest, ForgotPasswordAnswersAlikeForUnknownAddresses)
{
    // An unknown address gets the same 200, but no mail is sent.
    auto reply = m_client->post("/api/v1/auth/forgot-password", { { "email", "nimeni@exemplu.ro" } });
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(outbox().empty());

    // Every bad field is reported in one answer: a short token, an invalid email, and a short,
    // mismatched password.
    auto invalid = m_client->post("/api/v1/auth/reset-password",
        { { "token", "scurt" }, { "email", "x" }, { "password", "1234" }, { "password_confirmation", "altceva" } });
    EXPECT_EQ(invalid.status, 422);
    for (auto const* field : { "token", "email", "password" })
        EXPECT_TRUE(invalid.json["errors"].contains(field)) << field;
}

TEST_F(AuthTest, PrivacyConsentIsRecorded)
{
    auto const id = add_user("ana@exemplu.ro");
    {
        auto db = m_app->context().pool.acquire();
        db->prepare("UPDATE users SET privacy_accepted = 0 WHERE id = ?").bind_all({ id }).run();
    }
    auto const token = sign_in("ana@exemplu.ro");
    EXPECT_EQ(m_client->get("/api/v1/me", auth(token)).json["data"]["privacy_accepted"], false);
    EXPECT_EQ(m_client->post("/api/v1/me/accept-privacy", nullptr, auth(token)).status, 200);
    EXPECT_EQ(m_client->get("/api/v1/me", auth(token)).json["data"]["privacy_accepted"], true);
}

}
}
