#pragma once

#include "app/Clock.h"
#include "app/ServiceApp.h"
#include "routes/RouteRegistry.h"
#include "support/TestClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace treplinor::testing {

inline constexpr char const* PASSWORD = "parola-buna-1";

// A real service on a free port of 127.0.0.1 with a fresh database in its own folder.
class ServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Lets a test change the configuration before the service starts.
    virtual void configure(app::ServiceConfig&) { }
    // Routes a test declares beside the service's own.
    virtual void declare_routes(routes::RouteRegistry&, app::ServiceContext&) { }
    // Demo data with its own settings: accounts "<local part>@exemplu.test", password "parola-demo-9".
    void seed_demo(app::ServiceConfig& config);

    void start();
    // The configuration start() uses.
    app::ServiceConfig test_config();
    void stop();

    // Direct seeding, for what has no endpoint yet.
    std::int64_t add_tenant(std::string const& name);
    std::int64_t add_user(std::string const& email, bool two_factor = false, bool platform_admin = false);
    void add_member(std::int64_t tenant_id, std::int64_t user_id, std::string const& role);
    std::int64_t add_building(std::int64_t tenant_id, std::string const& name);
    std::int64_t add_staircase(std::int64_t tenant_id, std::int64_t building_id, std::string const& name);
    std::int64_t add_apartment(std::int64_t tenant_id, std::int64_t staircase_id, std::string const& number,
        std::string const& owner = "Ion Popescu");
    void add_resident(std::int64_t apartment_id, std::int64_t user_id);
    // Quotas in ten-thousandths of a percent, one per apartment: bills are generated only when a building's add to 100.
    void set_shares(std::vector<std::int64_t> const& apartments, std::vector<std::int64_t> const& shares);
    void set_feature(std::int64_t tenant_id, std::string const& feature, bool enabled);
    // The identity the association's documents print: "RO998877", "Str. Florilor 3", "Iași", "Iași",
    // "RO49AAAA1B31007593840000", "Banca Test".
    void set_identity(std::int64_t tenant_id);

    std::string sign_in(std::string const& email, std::string const& password = PASSWORD);
    // A user who belongs to the association with the role, already signed in; returns the token.
    std::string member_token(std::int64_t tenant_id, std::string const& role);
    static Headers auth(std::string const& token, std::int64_t tenant_id = 0);
    std::vector<Json> outbox();

    std::filesystem::path m_dir;
    std::filesystem::path m_database;
    app::ManualClock m_clock { 1'700'000'000 };
    std::unique_ptr<app::ServiceApp> m_app;
    std::thread m_thread;
    int m_port = 0;
    std::unique_ptr<TestClient> m_client;
    int m_users = 0;
};

}
