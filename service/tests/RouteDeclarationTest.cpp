/*
 * Checks how route declarations are validated. Compile-time asserts show that a route cannot be
 * written without an access rule. Start-up refuses wrong declarations with a readable message. The
 * router rejects callers before the handler runs, and `--print-routes` lists every route exactly
 * once. The fixture adds two test routes whose handler counts its calls in `m_runs`, so a test can
 * tell whether a request reached the handler. `start_up_failure` builds a second `ServiceApp` with
 * an extra declare callback and returns the exception text.
 */
#include "collections/CollectionRoutes.h"
#include "support/ServiceFixture.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

namespace treplinor::testing {
namespace {

using routes::Access;
using routes::Route;
using routes::RouteRegistry;

// A route without its access cannot be written: Access has no default and the declaration no fallback.
template<typename Declaration>
concept DeclarableWithoutAccess = requires
{
    Declaration { .method = "GET", .path = "/x", .module = "", .handler = {} };
};
static_assert(!std::is_default_constructible_v<Access>);
static_assert(!DeclarableWithoutAccess<Route>);

// The returned handler holds `runs` by reference, so the counter must outlive it. Each call
// increments the counter and replies 200 with `{"ran": true}`.
tenancy::TenantHandler answering(std::atomic<int>& runs)
{
    return [&runs](tenancy::TenantRequest&, http::Response& response) {
        ++runs;
        response.json(200, { { "ran", true } });
    };
}

class RouteDeclarationTest : public ServiceFixture {
protected:
    // Adds one route needing write access and one needing the `apartments.manage` permission, both
    // in module `apartamente`.
    void declare_routes(RouteRegistry& registry, app::ServiceContext&) override
    {
        registry.declare({ "POST", "/api/v1/test/write", "apartamente", Access::write(), answering(m_runs) });
        registry.declare({ "GET", "/api/v1/test/permission", "apartamente", Access::permission("apartments.manage"),
            answering(m_runs) });
    }

    // Starting a second service on the same database with one more declaration; the message when it refuses.
    std::string start_up_failure(std::function<void(RouteRegistry&, app::ServiceContext&)> declare)
    {
        try {
            // If construction succeeds, the service is destroyed at the end of the try block and
            // an empty string is returned.
            app::ServiceApp service(test_config(), m_clock, declare);
        } catch (std::exception const& error) {
            return error.what();
        }
        return "";
    }

    // Both test routes share this counter.
    std::atomic<int> m_runs { 0 };
};

// Each expected message is matched as a substring of the start-up error.
TEST_F(RouteDeclarationTest, WrongDeclarationsStopStartUpWithAClearMessage)
{
    struct Case {
        char const* note;
        std::function<void(RouteRegistry&, app::ServiceContext&)> declare;
        char const* message;
    };
    std::atomic<int> runs;
    for (auto const &c : {
             Case { "unknown module",
                 [&](RouteRegistry&r, app::ServiceContext&) {
                     r.declare({ "GET", "/api/v1/test/x", "modul-inexistent", Access::read(), answering(runs) });
                 },
                 "Ruta GET /api/v1/test/x: modulul „modul-inexistent” nu există în tabelul modulelor." },
             Case { "duplicate",
                 [&](RouteRegistry&r, app::ServiceContext&) {
                     // `GET /api/v1/me` is already declared by the service, so declaring it again
                     // is refused as a duplicate.
                     r.declare({ "GET", "/api/v1/me", "", Access::signed_in(),
                         auth::AuthenticatedHandler([](auth::AuthenticatedRequest&, http::Response&) {}) });
                 },
                 "Ruta GET /api/v1/me: este declarată de două ori." },
             Case { "duplicate under another parameter name",
                 [&](RouteRegistry&r, app::ServiceContext&) {
                     // The clash is found even though the placeholder name differs from the
                     // existing route's.
                     r.declare(
                         { "PUT", "/api/v1/apartments/{apartment}", "apartamente", Access::write(), answering(runs) });
                 },
                 "Ruta PUT /api/v1/apartments/{apartment}: este declarată de două ori." },
             Case { "module access without a module",
                 [&](RouteRegistry&r, app::ServiceContext&) {
                     // `read` access refers to a module, so an empty module is refused.
                     r.declare({ "GET", "/api/v1/test/x", "", Access::read(), answering(runs) });
                 },
                 "Ruta GET /api/v1/test/x: accesul „read” cere un modul." },
             Case { "public handler expecting a member",
                 [&](RouteRegistry&r, app::ServiceContext&) {
                     // Public access gives no member, but `answering` expects a `TenantRequest`.
                     r.declare({ "GET", "/api/v1/test/x", "", Access::public_route(), answering(runs) });
                 },
                 "Ruta GET /api/v1/test/x: funcția rutei nu primește ce dă accesul „public”." },
             Case { "collection naming a missing column",
                 [&](RouteRegistry&r, app::ServiceContext&context) {
                     // The collection names a column that table `apartments` lacks, and the
                     // database schema check at start-up reports it.
                     collections::register_collection(r, context,
                         { .route = "/test-units",
                             .table = "apartments",
                             .module = "apartamente",
                             .fields = { { .name = "colour" } } });
                 },
                 "Colecția /test-units nu se potrivește cu schema bazei de date: table apartments has no column named "
                 "colour" },
         }) {
        auto const message = start_up_failure(c.declare);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.note << ": " << message;
    }
    // Start-up failed in every case, so no handler ever ran.
    EXPECT_EQ(runs, 0);
}

TEST_F(RouteDeclarationTest, TheRouterChecksTheDeclaredAccessBeforeTheHandlerRuns)
{
    auto const tenant = add_tenant("Asociația Test");
    auto const reader = auth(member_token(tenant, "censor"), tenant);
    auto const resident = auth(member_token(tenant, "resident"), tenant);
    auto const admin = auth(member_token(tenant, "admin"), tenant);

    // No headers gives 401; censor trying to write gives 403; resident without the permission
    // gives 403.
    EXPECT_EQ(m_client->post("/api/v1/test/write", Json::object()).status, 401);
    EXPECT_EQ(m_client->post("/api/v1/test/write", Json::object(), reader).status, 403);
    EXPECT_EQ(m_client->get("/api/v1/test/permission", resident).status, 403);
    // No handler ran for any rejected request.
    EXPECT_EQ(m_runs, 0);

    EXPECT_EQ(m_client->post("/api/v1/test/write", Json::object(), admin).status, 200);
    EXPECT_EQ(m_client->get("/api/v1/test/permission", admin).status, 200);
    // The two admin calls each ran the handler once.
    EXPECT_EQ(m_runs, 2);
}

TEST_F(RouteDeclarationTest, PrintRoutesListsEveryDeclaredRoute)
{
    // Runs the service executable with `--print-routes` and reads its standard output through a
    // pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(TREPLINOR_SERVICE_EXECUTABLE " --print-routes", "r"), pclose);
    ASSERT_TRUE(pipe);
    std::string output;
    char buffer[4096];
    // `fread` returns 0 at end of output, which ends the loop.
    while (auto const read = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, read);
    // `release` hands the pipe to a single `pclose`, so the deleter does not close it a second
    // time; exit status 0 is expected.
    EXPECT_EQ(pclose(pipe.release()), 0);

    std::set<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        std::istringstream fields(line);
        std::string method, path, module, access, extra;
        fields >> method >> path >> module >> access;
        // Each line needs exactly four tokens; `fields >> extra` succeeds only when a fifth one
        // exists.
        EXPECT_FALSE(access.empty() || fields >> extra) << line;
        // Method plus path must be unique across the whole listing.
        EXPECT_TRUE(lines.insert(method + " " + path).second) << "twice: " << line;
    }
    // Each expected entry ends in a newline so it matches up to the end of a line; `-` stands in
    // the module column for routes without a module.
    for (auto const* expected : {
             "POST /api/v1/auth/login - public\n",
             "GET /api/v1/me/permissions - signed-in\n",
             "GET /api/v1/resident/sections - member\n",
             "GET /api/v1/apartments apartamente own-or-read\n",
             "DELETE /api/v1/expense-categories/{id} coloane-tabel write\n",
             "PUT /api/v1/apartments/{id}/paperless apartamente write\n",
         })
        EXPECT_NE(output.find(expected), std::string::npos) << expected << output;
}

}
}
