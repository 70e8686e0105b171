/*
 * Checks that a crash loses no acknowledged write. The test starts the real service binary on a
 * fresh database and posts buildings from a second thread. Half a second in, it kills the process
 * with SIGKILL, then opens the database file directly and counts every name that got a 201.
 * ServiceProcess owns the child process: it spawns it, learns the port from its stdout, and kills
 * and reaps it when destroyed.
 */
#include "db/Connection.h"
#include "support/TestClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace treplinor::testing {
namespace {

// The real executable, so that a kill -9 stops it mid-write as a crash would.
class ServiceProcess {
public:
    // Port 0 lets the service choose a free port and print it. The child's stdout is the pipe's
    // write end. The parent closes its own copy, so read reports end of file once the child exits.
    explicit ServiceProcess(std::filesystem::path const& dir)
    {
        auto const settings = (dir / "demo-settings.json").string();
        std::ofstream(settings) << R"({"demo_domain": "exemplu.test", "demo_password": "parola-demo-9"})";
        std::vector<std::string> args { TREPLINOR_SERVICE_EXECUTABLE, "--db", (dir / "crash.db").string(), "--port",
            "0", "--demo", "--demo-settings", settings };
        int out[2];
        if (pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv;
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("spawn");
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        char c = 0;
        std::smatch match;
        // The demo mail echo may come first; the address line names the port.
        while (read(out[0], &c, 1) == 1) {
            if (c != '\n') {
                line.push_back(c);
                continue;
            }
            if (std::regex_search(line, match, std::regex(R"(http://127\.0\.0\.1:([0-9]+))"))) {
                m_port = std::stoi(match[1]);
                break;
            }
            line.clear();
        }
        // The read end is kept open while the object lives, so the child's later writes to stdout
        // still have a reader.
        m_output = out[0];
    }
    ~ServiceProcess()
    {
        kill_now();
        close(m_output);
    }
    // Two copies would each kill the same pid and close the same descriptor.
    ServiceProcess(ServiceProcess const&) = delete;
    ServiceProcess& operator=(ServiceProcess const&) = delete;

    int port() const { return m_port; }
    // waitpid reaps the child, and resetting the pid turns a second call, such as the
    // destructor's, into a no-op.
    void kill_now()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    int m_port = 0;
    int m_output = -1;
};

TEST(CrashSafety, EveryAcknowledgedWriteSurvivesAKillDuringWrites)
{
    // The directory is named after the test's pid, so concurrent runs use separate databases.
    auto const dir = std::filesystem::temp_directory_path() / ("treplinor-crash-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> acknowledged;
    {
        // The scope ends the child before the database file is opened below.
        ServiceProcess service(dir);
        ASSERT_GT(service.port(), 0);
        TestClient client(service.port());
        auto const signed_in = client.post(
            "/api/v1/auth/login", { { "email", "demo.admin@exemplu.test" }, { "password", "parola-demo-9" } });
        ASSERT_EQ(signed_in.status, 200) << signed_in.body;
        auto const tenant = client.get(
            "/api/v1/tenants/mine", { { "Authorization", "Bearer " + signed_in.json["token"].get<std::string>() } });
        Headers const headers { { "Authorization", "Bearer " + signed_in.json["token"].get<std::string>() },
            { "X-Tenant-ID", tenant.json["data"][0]["id"].dump() } };

        // A name is pushed only after its 201 arrives. The vector is read only after join, which
        // orders all pushes before the checks.
        std::thread writer([&] {
            // Bounded: the kill comes well before, and a refused connection ends the loop.
            for (int i = 0; i < 2000; ++i) {
                auto const name = "Bloc scris " + std::to_string(i);
                try {
                    auto const reply = client.post("/api/v1/buildings", { { "name", name } }, headers);
                    if (reply.status != 201)
                        return;
                } catch (std::exception const&) {
                    return;
                }
                acknowledged.push_back(name);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        service.kill_now();
        writer.join();
    }
    ASSERT_FALSE(acknowledged.empty());

    // A count of 0 means a confirmed write was lost in the crash; above 1 means it was stored
    // twice.
    db::Connection db((dir / "crash.db").string());
    for (auto const& name : acknowledged)
        EXPECT_EQ(db.query_int("SELECT COUNT(*) FROM buildings WHERE name = ?", { name }), 1) << name;
    std::filesystem::remove_all(dir);
}

}
}
