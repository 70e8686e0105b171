/*
 * Starts a real service on a database in a new temporary directory, lets the caller's seed fill
 * it, binds the service to a port the system picks and runs it on a background thread. It then
 * signs in over loopback HTTP and keeps the bearer token and the seed's tenant id as headers that
 * every benchmark request carries. measure times repeated calls on the steady clock and reads
 * percentiles from the sorted times. The destructor undoes these steps in reverse.
 */
#include "BenchService.h"

#include "auth/Accounts.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace treplinor::bench {

namespace {

constexpr char const* EMAIL = "admin@masurare.test";
constexpr char const* PASSWORD = "parola-de-masurat-1";

}

// The id comes from the same connection right after the run, so it is this row's only while
// nothing else inserts on that connection in between.
std::int64_t insert(db::Connection& db, std::string const& sql, std::vector<db::Value> const& values)
{
    db.prepare(sql).bind_all(values).run();
    return db.last_insert_id();
}

Figures measure(int rounds, std::function<void()> const& call)
{
    std::vector<double> milliseconds;
    milliseconds.reserve(static_cast<std::size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        auto const start = std::chrono::steady_clock::now();
        call();
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    // Picks by rank with truncation, so rounds must be at least one: with 100 rounds p50 is index
    // 49 and p99 is index floor(0.99 × 99) = 98, the second slowest.
    auto at = [&](double q) {
        return milliseconds[static_cast<std::size_t>(q * static_cast<double>(milliseconds.size() - 1))];
    };
    return { at(0.50), at(0.99) };
}

// The random number in the name keeps the databases of separate benchmark runs in separate
// directories.
BenchService::BenchService(Seed const& seed, std::string const& now)
    : m_dir(std::filesystem::temp_directory_path() / ("treplinor-bench-" + std::to_string(std::random_device()())))
{
    std::filesystem::create_directories(m_dir);
    app::ServiceConfig config;
    config.database_path = (m_dir / "bench.db").string();
    // Port 0 lets the system choose; bind() answers the port actually taken, which the client uses
    // below.
    config.port = 0;
    config.server.worker_threads = 4;
    // The minimal cost keeps the hash made for the seeded administrator, and its check at sign-in,
    // from slowing setup.
    config.password_cost = auth::PasswordCost::minimal();
    m_service = std::make_unique<app::ServiceApp>(config, m_clock);
    std::int64_t tenant = 0;
    {
        auto db = m_service->context().pool.acquire();
        auto const user = auth::create_user(*db,
            { .name = "Administrator",
                .email = EMAIL,
                .password_hash = m_service->context().hasher.hash(PASSWORD),
                .privacy_accepted = true },
            now);
        tenant = seed(*db, user);
    }
    int const port = m_service->bind();
    // The thread uses this object's service, so the destructor must join it before releasing
    // m_service.
    m_server = std::thread([this] { m_service->run(); });

    m_client = std::make_unique<httplib::Client>("127.0.0.1", port);
    auto const login = m_client->Post("/api/v1/auth/login",
        nlohmann::json({ { "email", EMAIL }, { "password", PASSWORD }, { "device_name", "bench" } }).dump(),
        "application/json");
    if (!login || login->status != 200)
        throw std::runtime_error("the benchmark could not sign in");
    auto const signed_in = nlohmann::json::parse(login->body);
    // Takes the token from a "data" wrapper when the reply has one, otherwise from the top level.
    auto const token = (signed_in.contains("data") ? signed_in["data"] : signed_in)["token"].get<std::string>();
    m_headers = { { "Authorization", "Bearer " + token }, { "X-Tenant-ID", std::to_string(tenant) } };
}

BenchService::~BenchService()
{
    // The client goes first, then the service is stopped so run() returns and the join can finish;
    // the directory is removed only once the service is gone.
    m_client.reset();
    m_service->stop();
    m_server.join();
    m_service.reset();
    std::filesystem::remove_all(m_dir);
}

}
