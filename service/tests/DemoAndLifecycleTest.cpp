/*
 * Checks demo seeding, restart persistence and the built executable. DemoTest's configure hook
 * calls seed_demo on the service configuration. Its tests then inspect the database directly and
 * sign in with the demo accounts and their configured password. The process test spawns the real
 * binary on a fresh database file, reads its first stdout line, stops it with SIGTERM, then runs
 * the outbox printer against the same file.
 */
#include "support/ServiceFixture.h"

#include "db/Migrations.h"
#include "demo/DemoSeeder.h"

#include <csignal>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace treplinor::testing {
namespace {

class DemoTest : public ServiceFixture {
protected:
    // Every DemoTest instance applies seed_demo to the configuration the fixture uses.
    void configure(app::ServiceConfig& config) override { seed_demo(config); }
};

TEST_F(DemoTest, SeedsARealisticAssociationAndOneAccountPerRole)
{
    auto db = m_app->context().pool.acquire();
    // The main demo association is the lowest-id tenant whose slug contains "demo".
    auto const main_tenant = *db->query_int("SELECT id FROM tenants WHERE slug LIKE '%demo%' ORDER BY id LIMIT 1");
    EXPECT_EQ(db->query_int("SELECT COUNT(*) FROM apartments WHERE tenant_id = ?", { main_tenant }), 80);
    EXPECT_GE(
        db->query_int("SELECT COUNT(DISTINCT staircase_id) FROM apartments WHERE tenant_id = ?", { main_tenant }), 2);
    // One row per building: the sum of shares, the smallest surface and the smallest person count.
    auto shares = db->prepare("SELECT SUM(shares), MIN(surface_mp), MIN(person_count) FROM apartments "
                              "WHERE tenant_id = ? GROUP BY building_id");
    shares.bind(1, main_tenant);
    int buildings = 0;
    while (shares.step()) {
        ++buildings;
        EXPECT_EQ(shares.int64(0), 100 * 10'000); // ten-thousandths of a percent, exactly 100% in each building
        EXPECT_GT(shares.int64(1), 20'000); // thousandths of m²
        EXPECT_GE(shares.int64(2), 0);
    }
    EXPECT_GE(buildings, 1);

    std::set<std::string> roles;
    // Every member address must be demo.<lowercase letters>@exemplu.test.
    std::regex const demo_rule(R"(^demo\.[a-z]+@exemplu\.test$)");
    auto members = db->prepare(
        "SELECT u.email, m.role FROM tenant_users m JOIN users u ON u.id = m.user_id WHERE m.tenant_id = ?");
    members.bind(1, main_tenant);
    while (members.step()) {
        EXPECT_TRUE(std::regex_match(members.text(0), demo_rule)) << members.text(0);
        roles.insert(members.text(1));
    }
    // The members together cover nine distinct roles.
    EXPECT_EQ(roles.size(), 9u);
}

TEST_F(DemoTest, DemoAccountsSignInWithTheConfiguredPassword)
{
    // The demo admin belongs to both seeded associations.
    auto const token = sign_in("demo.admin@exemplu.test", "parola-demo-9");
    auto tenants = m_client->get("/api/v1/tenants/mine", auth(token));
    EXPECT_EQ(tenants.json["data"].size(), 2u);

    auto resident = sign_in("demo.locatar@exemplu.test", "parola-demo-9");
    // The resident is checked in the first association it belongs to, where it sees exactly two
    // apartments.
    auto const tenant = m_client->get("/api/v1/tenants/mine", auth(resident)).json["data"][0]["id"].get<std::int64_t>();
    auto apartments = m_client->get("/api/v1/apartments?per_page=999", auth(resident, tenant));
    EXPECT_EQ(apartments.json["total"], 2);

    // This account signs in only as far as the second-factor step: the reply asks for 2FA instead
    // of finishing.
    auto second_factor = m_client->post(
        "/api/v1/auth/login", { { "email", "demo.contabil@exemplu.test" }, { "password", "parola-demo-9" } });
    EXPECT_EQ(second_factor.json["requires_2fa"], true);
}

TEST_F(DemoTest, RestartKeepsDataAndNeverSeedsTwice)
{
    auto const token = sign_in("demo.admin@exemplu.test", "parola-demo-9");
    // Index 1 picks the second association the admin belongs to.
    auto const tenant = m_client->get("/api/v1/tenants/mine", auth(token)).json["data"][1]["id"].get<std::int64_t>();
    auto const headers = auth(token, tenant);
    auto const first = m_client->get("/api/v1/apartments?per_page=1", headers).json["data"][0];
    auto const path = "/api/v1/apartments/" + std::to_string(first["id"].get<std::int64_t>());
    // An edit made before the stop must still be there after the restart.
    ASSERT_EQ(m_client->patch(path, { { "owner_name", "Păstrat După Oprire" } }, headers).status, 200);

    stop();
    // Stopping folds the write-ahead log into the database file.
    EXPECT_TRUE(!std::filesystem::exists(m_database.string() + "-wal")
        || std::filesystem::file_size(m_database.string() + "-wal") == 0);
    start();

    // Signing in again after the restart proves the seeded accounts survived.
    auto const again = auth(sign_in("demo.admin@exemplu.test", "parola-demo-9"), tenant);
    EXPECT_EQ(m_client->get(path, again).json["data"]["owner_name"], "Păstrat După Oprire");
    auto db = m_app->context().pool.acquire();
    // Still two associations, so the second start did not seed again.
    EXPECT_EQ(db->query_int("SELECT COUNT(*) FROM tenants"), 2);
    EXPECT_EQ(db::schema_version(*db), db->query_int("PRAGMA user_version"));
}

// The executable itself: the start-up line, a clean stop on SIGTERM and the outbox printer.
TEST(ServiceProcess, StartsPrintsItsAddressAndStopsOnSigterm)
{
    // The directory name carries the process id, so concurrent test runs do not share a database.
    auto const dir = std::filesystem::temp_directory_path() / ("treplinor-process-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto const database = (dir / "p.db").string();

    // The child's stdout is redirected to the pipe's write end, and the child does not keep the
    // read end.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 leaves the choice to the system; the check below requires a nonzero port in the
    // printed address.
    std::vector<std::string> args { TREPLINOR_SERVICE_EXECUTABLE, "--db", database, "--port", "0" };
    std::vector<char*> argv;
    // argv needs mutable char pointers; they point into args, which outlives the spawn.
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    // The parent closes its write end, so read returns end of file if the child exits before
    // printing a newline.
    close(out[1]);

    std::string line;
    char c = 0;
    // Reads one byte at a time up to the first newline, the start-up line.
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    EXPECT_TRUE(std::regex_search(line, std::regex(R"(http://127\.0\.0\.1:[1-9][0-9]*)"))) << line;

    // After SIGTERM the child must exit normally with status 0.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The outbox printer runs as a separate invocation on the same database file and must exit 0.
    auto const command = std::string(TREPLINOR_SERVICE_EXECUTABLE) + " --db " + database + " --print-outbox";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::filesystem::remove_all(dir);
}

}
}
