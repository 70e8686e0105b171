#pragma once

// What the service benchmarks share: a real service on loopback over a throw-away database, signed in as the
// association's administrator, and the timing of repeated calls.
#include "app/Clock.h"
#include "app/ServiceApp.h"
#include "db/Connection.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace treplinor::bench {

// Runs one insert and answers the new row's id.
std::int64_t insert(db::Connection& db, std::string const& sql, std::vector<db::Value> const& values);

struct Figures {
    double p50;
    double p99;
};

// Median and 99th percentile of `rounds` calls, in milliseconds.
Figures measure(int rounds, std::function<void()> const& call);

// A service whose database `seed` fills for the signed-in administrator; `seed` answers the association's id.
class BenchService {
public:
    using Seed = std::function<std::int64_t(db::Connection&, std::int64_t user_id)>;

    BenchService(Seed const& seed, std::string const& now);
    ~BenchService();
    BenchService(BenchService const&) = delete;
    BenchService& operator=(BenchService const&) = delete;

    httplib::Client& client() { return *m_client; }
    httplib::Headers const& headers() const { return m_headers; }

private:
    std::filesystem::path m_dir;
    app::SystemClock m_clock;
    std::unique_ptr<app::ServiceApp> m_service;
    std::thread m_server;
    std::unique_ptr<httplib::Client> m_client;
    httplib::Headers m_headers;
};

}
