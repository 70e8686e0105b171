/*
 * Runs one real service per test. SetUp makes a temporary folder named with a random number and
 * chooses a database path inside it, then start() builds the ServiceApp from test_config() and the
 * fixture's manual clock, binds a port, runs the app on its own thread and opens a TestClient on
 * that port. TearDown undoes this in reverse. The seeding helpers skip the HTTP layer and write
 * straight to the database, each through a SeedingWrite scope. member_token chains add_user,
 * add_member and sign_in, so a test gets a signed-in role holder in one call.
 */
#include "support/ServiceFixture.h"

#include "auth/Accounts.h"
#include "db/Connection.h"
#include "mail/Outbox.h"

#include <fstream>
#include <random>

namespace treplinor::testing {

namespace {

// Every seeded row gets this fixed timestamp text, whatever m_clock says, so a fixture that moves
// the clock does not change seeded creation times.
std::string const NOW = "2023-11-14T22:13:20Z";

// Seeding writes past the requests, so it moves kept answers on itself, as every write through a request does.
class SeedingWrite {
public:
    // The reference is initialised before the lease, which matches the order the members are
    // declared in, so the lease is taken from the context's pool at construction.
    explicit SeedingWrite(app::ServiceContext& context)
        : m_context(context)
        , m_db(context.pool.acquire())
    { }
    // The destructor body runs before m_db is destroyed, so bump_every happens while the
    // connection is still leased. It also runs during stack unwinding when a statement throws.
    ~SeedingWrite() { m_context.writes.bump_every(); }
    // Without copies, each scope bumps exactly once and owns the only handle to its lease.
    SeedingWrite(SeedingWrite const&) = delete;
    SeedingWrite& operator=(SeedingWrite const&) = delete;
    // These let the helpers write db->prepare(...) and pass *db as a plain connection.
    db::Connection& operator*() const { return *m_db; }
    db::Connection* operator->() const { return &*m_db; }

private:
    app::ServiceContext& m_context;
    db::ConnectionPool::Lease m_db;
};

}

void ServiceFixture::SetUp()
{
    std::random_device random;
    // Each run gets its own folder and database, and TearDown deletes the whole folder.
    m_dir = std::filesystem::temp_directory_path() / ("treplinor-service-test-" + std::to_string(random()));
    std::filesystem::create_directories(m_dir);
    m_database = m_dir / "service.db";
    // start() comes last because test_config() reads m_database.
    start();
}

void ServiceFixture::seed_demo(app::ServiceConfig& config)
{
    // The settings file lives in the test folder and is deleted with it. This mutates a config, so
    // it is meant to be called from a configure() override before the service starts.
    auto const settings = m_dir / "demo-settings.json";
    std::ofstream(settings) << R"({"demo_domain": "exemplu.test", "demo_password": "parola-demo-9"})";
    config.demo_settings_path = settings.string();
    config.seed_demo = true;
}

void ServiceFixture::TearDown()
{
    // The service is stopped before the folder holding its database is removed.
    stop();
    std::filesystem::remove_all(m_dir);
}

app::ServiceConfig ServiceFixture::test_config()
{
    app::ServiceConfig config;
    config.database_path = m_database.string();
    // Port 0 lets the operating system pick a free port; bind() reports the one it chose.
    config.port = 0;
    config.password_cost = auth::PasswordCost::minimal();
    config.server.worker_threads = 4;
    // configure() runs after the defaults, so an override sees them and can replace any of them.
    configure(config);
    return config;
}

void ServiceFixture::start()
{
    // The lambda captures this, so the derived fixture's declare_routes override adds its routes
    // when the app builds its registry.
    m_app = std::make_unique<app::ServiceApp>(test_config(), m_clock,
        [this](routes::RouteRegistry& registry, app::ServiceContext& context) { declare_routes(registry, context); });
    // bind() comes before the run thread starts, so the port is known and the client can be built
    // right away.
    m_port = m_app->bind();
    m_thread = std::thread([this] { m_app->run(); });
    m_client = std::make_unique<TestClient>(m_port);
}

void ServiceFixture::stop()
{
    // stop() does nothing when no app is running, so a test may call it itself before TearDown. A
    // following start() reopens the same m_database, which lets a test restart the service over
    // its data.
    if (!m_app)
        return;
    // The client goes first and the app last: run() must return and the thread must be joined
    // before the app it runs is destroyed.
    m_client.reset();
    m_app->stop();
    m_thread.join();
    m_app.reset();
}

std::int64_t ServiceFixture::add_tenant(std::string const& name)
{
    SeedingWrite db(m_app->context());
    db->prepare("INSERT INTO tenants (name, slug, created_at) VALUES (?, ?, ?)")
        .bind_all({ name, name + "-slug", NOW })
        .run();
    // The id is read on the same leased connection that did the insert, before the scope bumps and
    // releases it.
    return db->last_insert_id();
}

std::int64_t ServiceFixture::add_user(std::string const& email, bool two_factor, bool platform_admin)
{
    SeedingWrite db(m_app->context());
    // The password is hashed with the app's own hasher, so sign_in with the default PASSWORD
    // matches.
    return auth::create_user(*db,
        { .name = "Utilizator " + email,
            .email = email,
            .password_hash = m_app->context().hasher.hash(PASSWORD),
            .two_factor_enabled = two_factor,
            .privacy_accepted = true,
            .is_platform_admin = platform_admin },
        NOW);
}

void ServiceFixture::add_member(std::int64_t tenant_id, std::int64_t user_id, std::string const& role)
{
    SeedingWrite db(m_app->context());
    db->prepare("INSERT INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, ?)")
        .bind_all({ tenant_id, user_id, role })
        .run();
}

std::int64_t ServiceFixture::add_building(std::int64_t tenant_id, std::string const& name)
{
    SeedingWrite db(m_app->context());
    db->prepare("INSERT INTO buildings (tenant_id, name, created_at, updated_at) VALUES (?, ?, ?, ?)")
        .bind_all({ tenant_id, name, NOW, NOW })
        .run();
    return db->last_insert_id();
}

std::int64_t ServiceFixture::add_staircase(std::int64_t tenant_id, std::int64_t building_id, std::string const& name)
{
    SeedingWrite db(m_app->context());
    db->prepare("INSERT INTO staircases (tenant_id, building_id, name, created_at, updated_at) VALUES (?, ?, ?, ?, ?)")
        .bind_all({ tenant_id, building_id, name, NOW, NOW })
        .run();
    return db->last_insert_id();
}

std::int64_t ServiceFixture::add_apartment(
    std::int64_t tenant_id, std::int64_t staircase_id, std::string const& number, std::string const& owner)
{
    SeedingWrite db(m_app->context());
    // INSERT ... SELECT copies building_id from the staircase row. A staircase id that matches no
    // row inserts nothing.
    db->prepare("INSERT INTO apartments (tenant_id, building_id, staircase_id, number, surface_mp, shares, "
                "person_count, owner_name, "
                "created_at, updated_at) SELECT ?, building_id, id, ?, 50, 1, 2, ?, ?, ? FROM staircases WHERE id = ?")
        .bind_all({ tenant_id, number, owner, NOW, NOW, staircase_id })
        .run();
    return db->last_insert_id();
}

void ServiceFixture::add_resident(std::int64_t apartment_id, std::int64_t user_id)
{
    SeedingWrite db(m_app->context());
    // tenant_id is copied from the apartment row, so the caller does not pass it.
    db->prepare("INSERT INTO apartment_residents (apartment_id, user_id, tenant_id) "
                "SELECT id, ?, tenant_id FROM apartments WHERE id = ?")
        .bind_all({ user_id, apartment_id })
        .run();
}

void ServiceFixture::set_shares(std::vector<std::int64_t> const& apartments, std::vector<std::int64_t> const& shares)
{
    SeedingWrite db(m_app->context());
    // Pairs are taken by index and stop at the shorter vector. For example, three apartments and
    // two shares update only the first two. One scope covers the whole batch, so it bumps once.
    for (std::size_t i = 0; i < apartments.size() && i < shares.size(); ++i)
        db->prepare("UPDATE apartments SET shares = ? WHERE id = ?").bind_all({ shares[i], apartments[i] }).run();
}

void ServiceFixture::set_feature(std::int64_t tenant_id, std::string const& feature, bool enabled)
{
    SeedingWrite db(m_app->context());
    // The bool is stored as the integer 0 or 1.
    db->prepare("INSERT OR REPLACE INTO tenant_features (tenant_id, feature, enabled) VALUES (?, ?, ?)")
        .bind_all({ tenant_id, feature, std::int64_t { enabled } })
        .run();
}

void ServiceFixture::set_identity(std::int64_t tenant_id)
{
    SeedingWrite db(m_app->context());
    db->prepare("UPDATE tenants SET fiscal_code = 'RO998877', address = 'Str. Florilor 3', city = 'Iași', "
                "county = 'Iași', iban = 'RO49AAAA1B31007593840000', bank_name = 'Banca Test' WHERE id = ?")
        .bind_all({ tenant_id })
        .run();
}

std::string ServiceFixture::sign_in(std::string const& email, std::string const& password)
{
    auto reply = m_client->post(
        "/api/v1/auth/login", { { "email", email }, { "password", password }, { "device_name", "desktop" } });
    EXPECT_EQ(reply.status, 200) << reply.body;
    // On a failed login the failure is recorded but the test goes on with an empty token.
    return reply.json.value("token", "");
}

std::string ServiceFixture::member_token(std::int64_t tenant_id, std::string const& role)
{
    auto const email = role + "." + std::to_string(++m_users) + "@exemplu.ro";
    add_member(tenant_id, add_user(email), role);
    return sign_in(email);
}

Headers ServiceFixture::auth(std::string const& token, std::int64_t tenant_id)
{
    Headers headers { { "Authorization", "Bearer " + token } };
    // A tenant id of 0 means no X-Tenant-ID header is sent.
    if (tenant_id)
        headers.emplace_back("X-Tenant-ID", std::to_string(tenant_id));
    return headers;
}

std::vector<Json> ServiceFixture::outbox()
{
    // Some mail is written after the answer that asked for it.
    m_app->context().background.wait_idle();
    // The outbox is read only after the background work has gone idle.
    auto db = m_app->context().pool.acquire();
    return mail::read_outbox(*db);
}

}
