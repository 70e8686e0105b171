/*
 * Builds and runs the service. ServiceContext constructs the shared state from the config.
 * ServiceApp migrates and optionally seeds the database, collects every module's routes in the
 * registry, installs them into the router and gives dispatch to the HTTP server. dispatch answers
 * CORS preflights, sends API paths (or every path when no UI folder is set) to the router and the
 * rest to static files, and turns exceptions into JSON errors. It then records a possible write so
 * cached answers can tell they are stale. bind comes before run, which returns after stop and then
 * checkpoints the pool.
 */
#include "app/ServiceApp.h"

#include "auth/AuthRoutes.h"
#include "billing/ApartmentRoutes.h"
#include "billing/BillRoutes.h"
#include "billing/BillScreenRoutes.h"
#include "billing/PenaltyRoutes.h"
#include "cashbook/CashbookRoutes.h"
#include "collections/definitions/BillingCollections.h"
#include "collections/definitions/PropertyCollections.h"
#include "dashboard/DashboardRoutes.h"
#include "db/Migrations.h"
#include "declarations/DeclarationRoutes.h"
#include "demo/DemoSeeder.h"
#include "desktop/WebSignInStandIn.h"
#include "distribution/Registration.h"
#include "http/ApiError.h"
#include "http/Cors.h"
#include "http/HttpServer.h"
#include "http/Router.h"
#include "http/StaticFiles.h"
#include "meters/MeterRoutes.h"
#include "printing/PrintingRoutes.h"
#include "receipts/ReceiptRoutes.h"
#include "residents/ResidentRoutes.h"
#include "routes/RouteRegistry.h"
#include "tenancy/TenancyRoutes.h"

#include <iostream>
#include <stdexcept>

namespace treplinor::app {

namespace {

// Matches everything under /api/; dispatch also tests "/api" alone so the bare path is not looked
// up as a static file.
constexpr std::string_view API_PREFIX = "/api/";
// The web sign-in stand-in lives beside the API, outside it.
constexpr std::string_view DESKTOP_PREFIX = "/desktop/";

// OPTIONS counts as a read, so a preflight never moves a write generation.
bool only_reads(std::string const& method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

// Counted here, after the answer, rather than in each store that writes: no route can forget it. Only a refusal
// (4xx) is known to have written nothing; a server error may come after part of a write.
void note_write(WriteGenerations& writes, http::Request const& request, http::Response const& response)
{
    // For example, a POST answered 422 moves nothing, while a POST answered 500 moves its tenant.
    // A route can also set stored_nothing to say it wrote nothing.
    if (only_reads(request.method) || response.stored_nothing || (response.status >= 400 && response.status < 500))
        return;
    // When the header is absent or not a valid id, bump_every marks every tenant stale, since the
    // write cannot be pinned to one association.
    auto const header = request.header("x-tenant-id");
    if (auto const tenant_id = header ? http::parse_id(*header) : std::nullopt)
        writes.bump(*tenant_id);
    else
        writes.bump_every();
}

}

ServiceContext::ServiceContext(ServiceConfig config_in, Clock const& clock_in)
    : config(std::move(config_in))
    , clock(clock_in)
    , pool(config.database_path, config.server.worker_threads + 2)
    , dialect(db::sqlite_dialect())
    , hasher(config.password_cost)
    , sessions(clock, config.session_lifetime_seconds)
    , two_factor(clock, config.two_factor_lifetime_seconds, config.two_factor_max_attempts)
    , password_resets(clock, config.reset_token_lifetime_seconds)
    , outbox(clock, config.echo_mail)
    , login_by_account_and_address(clock, config.login_limit_per_account_and_address)
    , login_by_address(clock, config.login_limit_per_address)
    , reset_requests_by_address(clock, config.reset_request_limit_per_address)
    , two_factor_challenges_by_account(clock, config.two_factor_challenges_per_account)
    , two_factor_wrong_codes_by_account(clock, config.two_factor_wrong_codes_per_account)
{ }

ServiceApp::ServiceApp(ServiceConfig config, Clock const& clock, RouteDeclarations const& more_routes)
    : m_context(std::make_unique<ServiceContext>(std::move(config), clock))
    , m_routes(std::make_unique<routes::RouteRegistry>())
    , m_router(std::make_unique<http::Router>())
    , m_cors(std::make_unique<http::CorsPolicy>(m_context->config.cors_origins))
{
    auto& context = *m_context;
    {
        // The connection is held only within this block, for migration and seeding, before any
        // route is declared.
        auto db = context.pool.acquire();
        db::migrate(*db);
        if (context.config.seed_demo) {
            auto settings = demo::load_demo_settings(
                context.config.demo_settings_path.value_or(demo::default_demo_settings_path()));
            // seed_demo reports whether it loaded anything; the message is printed only then.
            if (demo::seed_demo(*db, context.hasher, settings, iso_utc(clock.now())))
                std::cout << "Datele demo au fost încărcate (parola conturilor demo este în setările demo)."
                          << std::endl;
        }
    }
    if (context.config.ui_directory)
        m_static_files = std::make_unique<http::StaticFiles>(*context.config.ui_directory);

    auth::register_auth_routes(*m_routes, context);
    tenancy::register_tenancy_routes(*m_routes, context);
    collections::register_property_collections(*m_routes, context);
    collections::register_billing_collections(*m_routes, context);
    billing::register_apartment_routes(*m_routes, context);
    printing::register_printing_routes(*m_routes, context);
    billing::register_bill_routes(*m_routes, context);
    billing::register_penalty_routes(*m_routes, context);
    billing::register_bill_screen_routes(*m_routes, context);
    distribution::register_invoices_and_distribution(*m_routes, context);
    residents::register_resident_routes(*m_routes, context);
    declarations::register_declaration_routes(*m_routes, context);
    meters::register_meter_routes(*m_routes, context);
    receipts::register_receipt_routes(*m_routes, context);
    cashbook::register_cashbook_routes(*m_routes, context);
    dashboard::register_dashboard_routes(*m_routes, context);
    // Signs demo accounts in without a password: never outside the demo.
    if (context.config.seed_demo)
        desktop::register_web_sign_in_stand_in(*m_routes, context);
    if (more_routes)
        more_routes(*m_routes, context);
    // Install comes after every declaration, including more_routes, so the router is built from
    // the complete set.
    m_routes->install(*m_router, context);

    // The handler captures this. m_server is the last member declared, so it is destroyed first,
    // before the router and context it calls into.
    m_server = std::make_unique<http::HttpServer>(
        [this](http::Request& request, http::Response& response) { dispatch(request, response); },
        context.config.server);
}

ServiceApp::~ServiceApp() = default;

std::string ServiceApp::route_listing() const { return m_routes->listing(); }

int ServiceApp::bind()
{
    int const port = m_server->bind(m_context->config.port);
    if (port < 0)
        throw std::runtime_error(
            "Portul " + std::to_string(m_context->config.port) + " de pe 127.0.0.1 nu este liber.");
    auto& url = m_context->config.public_ui_url;
    if (url.empty())
        url = m_static_files ? "http://127.0.0.1:" + std::to_string(port) : "app://treplinor";
    return port;
}

void ServiceApp::run()
{
    m_server->listen();
    // Runs once listen returns after stop, when no request is still using the pool.
    m_context->pool.checkpoint_and_close();
}

void ServiceApp::stop() { m_server->stop(); }

void ServiceApp::dispatch(http::Request& request, http::Response& response) const
{
    bool const is_api
        = request.path.starts_with(API_PREFIX) || request.path == "/api" || request.path.starts_with(DESKTOP_PREFIX);
    try {
        // A preflight returns early, before the common headers and the write accounting below.
        if (m_cors->is_preflight(request)) {
            m_cors->answer_preflight(request, response);
            return;
        }
        if (is_api || !m_static_files) {
            m_router->resolve(request)(request, response);
            response.set_header("Cache-Control", "no-store");
        } else {
            m_static_files->serve(request, response);
        }
    } catch (http::ApiError const& error) {
        // Resetting drops any headers or body a handler set before throwing, so only the error
        // answer goes out.
        response = {};
        response.json(error.status(), error.body());
        for (auto const& [name, value] : error.headers())
            response.set_header(name, value);
    } catch (std::exception const& error) {
        // The message may quote SQL but never request values: those are always bound, not spliced.
        std::cerr << "Eroare la " << request.method << ' ' << request.path << ": " << error.what() << std::endl;
        response = {};
        response.json(500, { { "message", "Serverul are o problemă. Încearcă din nou." } });
    }
    // Runs after the catch blocks, so error answers get these headers too.
    response.set_header("X-Content-Type-Options", "nosniff");
    m_cors->apply(request, response);
    // Last, once the status is final, including the 500 set above.
    note_write(m_context->writes, request, response);
}

}
