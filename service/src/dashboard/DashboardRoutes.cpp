/*
 * Registers the dashboard and analytics HTTP routes together with their handlers. Each handler
 * validates its query values, then calls the matching builder with the tenant's database and
 * today's date from the service clock, and wraps the result under "data". Only the admin panel
 * keeps answers, in an AnswerCache held by that route's handler and looked up by tenant, day and
 * write stamp.
 */
#include "dashboard/DashboardRoutes.h"

#include "app/AnswerCache.h"
#include "app/Clock.h"
#include "dashboard/AdminPanel.h"
#include "dashboard/Analyses.h"
#include "dashboard/Paperless.h"
#include "dashboard/ResidentSummary.h"
#include "http/ApiError.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/QueryValues.h"

#include <memory>

namespace treplinor::dashboard {

using http::ApiError;
using http::Response;
using tenancy::TenantRequest;

namespace {

constexpr char const* MODULE = "acasa";

// Today's date is the first ten characters of the clock's ISO UTC text.
std::string today(app::ServiceContext const& context) { return today_text(context.clock.now()); }

bool asks_fresh(http::Request const& request)
{
    auto const fresh = request.query_value("fresh");
    // Only "1" or "true" force a fresh answer. Any other value, or none, allows a stored one.
    return fresh && (*fresh == "1" || *fresh == "true");
}

// Served from the association's last answer unless a write reached it since, or the caller asks for a fresh one
// (which also replaces the stored answer). The day is in the key: what is overdue moves with it.
void admin(TenantRequest& call, Response& response, app::ServiceContext const& context, app::AnswerCache& panels)
{
    auto const tenant_id = call.tenant.tenant_id;
    auto const day = today(context);
    // Taken before computing: a write that lands meanwhile leaves what is stored already stale.
    auto const stamp = context.writes.stamp(tenant_id);
    if (!asks_fresh(call.request)) {
        // A stored answer is used only when it was kept for the same day and the same write stamp.
        if (auto stored = panels.find(tenant_id, day, stamp)) {
            response.json_text(200, std::move(*stored));
            return;
        }
    }
    response.json(200, { { "data", admin_panel(call.db, tenant_id, day) } });
    // The serialized body is stored under the stamp taken before computing, so any later write
    // makes it miss.
    panels.store(tenant_id, day, stamp, response.body);
}

// The apartment asked for, else the caller's first one; an administrator who holds none gets zeros.
void resident(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    http::ValidationErrors errors;
    auto apartment
        = validation::query_integer(call.request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    if (apartment)
        visible_apartment(call, *apartment);
    else
        apartment = first_held_apartment(call.db, call.tenant.tenant_id, call.user.id);
    response.json(200, { { "data", resident_summary(call.db, call.tenant.tenant_id, apartment, today(context)) } });
}

void cashflow_analysis(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const months = query_months(call.request);
    response.json(200, { { "data", cashflow(call.db, call.tenant.tenant_id, months, today(context)) } });
}

void expenses_analysis(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    http::ValidationErrors errors;
    auto const year = validation::query_year(call.request, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const chosen
        = year ? static_cast<int>(*year) : working_month(call.db, call.tenant.tenant_id, today(context)).year;
    response.json(200, { { "data", expenses_by_category(call.db, call.tenant.tenant_id, chosen) } });
}

void debtors_analysis(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const months = query_months(call.request);
    response.json(200, { { "data", debtors(call.db, call.tenant.tenant_id, months, today(context)) } });
}

void apartment_analysis(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = call.request.path_id("id");
    // A path id that cannot be read answers not-found.
    if (!id)
        throw ApiError::not_found();
    // Checked before any history query, so an apartment the caller may not see answers 404, the
    // same as a missing one.
    visible_apartment(call, *id);
    auto const months = query_months(call.request);
    response.json(200, { { "data", apartment_history(call.db, call.tenant.tenant_id, *id, months, today(context)) } });
}

void own_paperless_list(TenantRequest& call, Response& response)
{
    response.json(200, { { "data", own_paperless(call.db, call.tenant.tenant_id, call.user.id) } });
}

void own_paperless_change(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // The current time is passed as ISO UTC text.
    response.json(200, { { "data", set_own_paperless(call, app::iso_utc(context.clock.now())) } });
}

}

void register_dashboard_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // Read, not own-or-read: a resident's grade is P, so the association's figures answer 403 to them.
    registry.declare({ "GET", "/api/v1/dashboard/admin", MODULE, Access::read(),
        TenantHandler([&context, panels = std::make_shared<app::AnswerCache>()](
                          TenantRequest& call, Response& response) { admin(call, response, context, *panels); }) });
    registry.declare({ "GET", "/api/v1/dashboard", MODULE, Access::own_or_read(), with_context(context, resident) });
    registry.declare(
        { "GET", "/api/v1/analytics/cashflow", MODULE, Access::read(), with_context(context, cashflow_analysis) });
    registry.declare(
        { "GET", "/api/v1/analytics/expenses", MODULE, Access::read(), with_context(context, expenses_analysis) });
    registry.declare(
        { "GET", "/api/v1/analytics/debtors", MODULE, Access::read(), with_context(context, debtors_analysis) });
    registry.declare({ "GET", "/api/v1/analytics/apartment/{id}", MODULE, Access::own_or_read(),
        with_context(context, apartment_analysis) });
    // The caller's own apartments: membership is enough, the handler keeps to the apartments they hold.
    registry.declare({ "GET", "/api/v1/me/paperless", "", Access::member(), TenantHandler(own_paperless_list) });
    registry.declare(
        { "PUT", "/api/v1/me/paperless", "", Access::member(), with_context(context, own_paperless_change) });
}

}
