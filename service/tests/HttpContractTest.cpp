/*
 * Checks the service's outward HTTP contract: JSON error bodies for bad input, strict JSON content
 * types and parsing on the login route, CORS answered only for listed origins, and serving of a
 * built UI. The fixture sets a 64 KiB body limit. Before the service starts, it writes a minimal
 * index.html and assets/app.js under a ui folder in m_dir and points ui_directory at it.
 */
#include "support/ServiceFixture.h"

#include <fstream>

namespace treplinor::testing {
namespace {

class HttpContractTest : public ServiceFixture {
protected:
    void configure(app::ServiceConfig& config) override
    {
        config.server.max_body_bytes = 64 * 1024;
        auto const ui = m_dir / "ui";
        std::filesystem::create_directories(ui / "assets");
        // The entry document contains "id=root", which the route tests below look for.
        std::ofstream(ui / "index.html") << "<!doctype html><div id=root></div>";
        std::ofstream(ui / "assets" / "app.js") << "console.log(1)";
        config.ui_directory = ui.string();
    }
};

TEST_F(HttpContractTest, BadInputGetsAClearJsonError)
{
    struct Case {
        char const* method;
        char const* path;
        std::string body;
        int status;
    };
    for (auto const& c : {
             // Truncated JSON and a top-level array or string give 400. A password of 70 KiB
             // exceeds the limit and gives 413. Unknown paths and versions give 404, a wrong
             // method 405, and a missing token 401.
             Case { "POST", "/api/v1/auth/login", "{\"email\": ", 400 },
             Case { "POST", "/api/v1/auth/login", "[1, 2]", 400 },
             Case { "POST", "/api/v1/auth/login", "\"text\"", 400 },
             Case { "POST", "/api/v1/auth/login",
                 "{\"email\": \"a@b.ro\", \"password\": " + std::string(70 * 1024, '1') + "}", 413 },
             Case { "GET", "/api/v1/nu-exista", "", 404 },
             Case { "GET", "/api/v2/me", "", 404 },
             Case { "DELETE", "/api/v1/auth/login", "", 405 },
             Case { "GET", "/api/v1/me", "", 401 },
             Case { "GET", "/api/v1/apartments/abc", "", 401 },
         }) {
        auto reply = m_client->raw(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << ' ' << c.path;
        ASSERT_TRUE(reply.json.is_object()) << c.path << ": " << reply.body.substr(0, 200);
        // Whatever the status, the body must be an object with a non-empty message.
        EXPECT_FALSE(reply.json.value("message", "").empty()) << c.path;
    }
    EXPECT_EQ(m_client->raw("DELETE", "/api/v1/auth/login", "").header("Allow"), "POST");
}

TEST_F(HttpContractTest, JsonEndpointsReadOnlyStrictJson)
{
    add_user("json@exemplu.ro");
    std::string const login = R"({"email": "json@exemplu.ro", "password": ")" + std::string(PASSWORD) + "\"}";
    struct Case {
        char const* note;
        std::string body;
        Headers headers;
        int status;
    };
    // Any type other than application/json gives 415, including a mere prefix match or an empty
    // type. A byte-order mark or duplicate keys at any depth give 400. Type matching ignores case
    // and accepts a charset parameter.
    for (auto const& c : {
             // Another page may send these without a preflight.
             Case { "text/plain", login, { { "Content-Type", "text/plain" } }, 415 },
             Case { "form", login, { { "Content-Type", "application/x-www-form-urlencoded" } }, 415 },
             Case { "JSON as a prefix", login, { { "Content-Type", "application/jsonx" } }, 415 },
             Case { "no type", login, { { "Content-Type", "" } }, 415 },
             Case { "byte-order mark", "\xEF\xBB\xBF" + login, {}, 400 },
             Case { "duplicate key", R"({"email": "x@exemplu.ro", "email": "json@exemplu.ro", "password": "p"})", {},
                 400 },
             Case { "duplicate nested key", R"({"email": "x", "password": "p", "o": {"a": 1, "a": 2}})", {}, 400 },
             Case { "charset allowed", login, { { "Content-Type", "Application/JSON; charset=utf-8" } }, 200 },
         }) {
        auto reply = m_client->raw("POST", "/api/v1/auth/login", c.body, c.headers);
        EXPECT_EQ(reply.status, c.status) << c.note << ": " << reply.body;
        // Fails only when an expected error lacks a message; answers that are 200 are not checked
        // for one.
        EXPECT_FALSE(reply.json.value("message", "").empty() && c.status != 200) << c.note;
    }
}

TEST_F(HttpContractTest, CorsOnlyForTheAppAndTheDevServer)
{
    for (auto const* origin : { "app://treplinor", "http://localhost:1420", "http://127.0.0.1:1420" }) {
        // Each listed origin must get a 204 preflight that echoes the origin and allows every
        // header the client sends.
        auto preflight = m_client->options("/api/v1/apartments",
            { { "Origin", origin }, { "Access-Control-Request-Method", "POST" },
                { "Access-Control-Request-Headers", "authorization, content-type, x-tenant-id" } });
        EXPECT_EQ(preflight.status, 204) << origin;
        EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), origin);
        auto const allowed = preflight.header("Access-Control-Allow-Headers");
        for (auto const* header : { "Authorization", "Content-Type", "X-Tenant-ID", "X-Device-Id" })
            EXPECT_NE(allowed.find(header), std::string::npos) << header;

        // The plain GET carries the origin header too, even though it has no token and so is
        // refused.
        auto answer = m_client->get("/api/v1/me", { { "Origin", origin } });
        EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), origin);
    }
    // A foreign origin gets no allow-origin header, on a preflight or on a plain request.
    auto foreign = m_client->options("/api/v1/apartments", { { "Origin", "https://rau.example" } });
    EXPECT_FALSE(foreign.has_header("Access-Control-Allow-Origin"));
    EXPECT_FALSE(
        m_client->get("/api/v1/me", { { "Origin", "https://rau.example" } }).has_header("Access-Control-Allow-Origin"));
}

TEST_F(HttpContractTest, ServesTheBuiltUiWithTheEntryDocumentForRoutes)
{
    auto script = m_client->get("/assets/app.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.header("Content-Type").rfind("text/javascript", 0), 0u);

    // Client-side routes, including one with dots in its last segment, are answered with the entry
    // document.
    for (auto const* route : { "/", "/login", "/admin/apartments", "/reset-password/abc.def" }) {
        auto page = m_client->get(route);
        EXPECT_EQ(page.status, 200) << route;
        EXPECT_NE(page.body.find("id=root"), std::string::npos) << route;
    }
    // A missing asset is a 404 rather than the entry document, and an unknown API path answers
    // JSON, not the page.
    EXPECT_EQ(m_client->get("/assets/lipsa.js").status, 404);
    EXPECT_EQ(m_client->get("/api/v1/nimic").json.is_object(), true);

    // Path escapes, plain and percent-encoded, must be refused with a status of 400 or more and
    // must never return the database file. "SQLite format" begins every SQLite database file.
    for (auto const* escape : { "/../service.db", "/%2e%2e/service.db", "/assets/..%2f..%2fservice.db" }) {
        auto reply = m_client->get(escape);
        EXPECT_GE(reply.status, 400) << escape;
        EXPECT_EQ(reply.body.find("SQLite format"), std::string::npos) << escape;
    }
}

}
}
