/*
 * Adds three routes under one module name. One sets the paperless flag of a single apartment, one
 * counts paperless active apartments, and one lists named staircases with their building names.
 * Each SQL statement is limited to the caller's tenant_id. The PUT route needs write access and
 * the service context for its timestamp, while the two GET routes need read access only.
 */
#include "billing/ApartmentRoutes.h"

#include "http/ApiError.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"

namespace treplinor::billing {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "apartamente";

// The active unit named in the path, inside the caller's association.
std::int64_t active_apartment(TenantRequest& call)
{
    // A missing or unparsable id gives the same not-found error as a unit that is inactive or
    // belongs to another association.
    auto id = call.request.path_id("id");
    if (!id
        || !call.db.query_int("SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ? AND is_active = 1",
            { *id, call.tenant.tenant_id }))
        throw ApiError::not_found();
    return *id;
}

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

FieldSpec const PAPERLESS { .name = "paperless",
    .type = FieldType::Boolean,
    .required = true,
    .required_message = "Valoarea trebuie să fie da sau nu.",
    .invalid_message = "Valoarea trebuie să fie da sau nu." };

void set_paperless(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = active_apartment(call);
    BodyReader body(call.request);
    // The field is declared Boolean and required, and the value it yields is stored as is. The
    // response turns it back into a JSON boolean.
    auto const paperless = body.integer(PAPERLESS);
    // finish() runs before the update, so the body is fully read before anything is written.
    body.finish();
    // tenant_id is repeated in the update even though active_apartment already checked it.
    call.db.prepare("UPDATE apartments SET paperless_slips = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all({ *paperless, now_text(context), id, call.tenant.tenant_id })
        .run();
    response.json(200, { { "data", { { "id", id }, { "paperless_slips", *paperless != 0 } } } });
}

void paperless_summary(TenantRequest& call, Response& response)
{
    // COALESCE makes an association with no active units report 0 rather than null. The sum counts
    // paperless units as long as the column holds 0 or 1.
    auto stmt = call.db.prepare(
        "SELECT COUNT(*), COALESCE(SUM(paperless_slips), 0) FROM apartments WHERE tenant_id = ? AND is_active = 1");
    stmt.bind_all({ call.tenant.tenant_id });
    // An aggregate query always yields exactly one row, so the result of step() is not checked.
    stmt.step();
    response.json(200, { { "data", { { "total", stmt.int64(0) }, { "paperless", stmt.int64(1) } } } });
}

void staircases_with_buildings(TenantRequest& call, Response& response)
{
    // Joining on tenant_id as well keeps a staircase from matching another tenant's building.
    // Staircases with an empty name are left out, and rows are ordered by building name, then
    // staircase name.
    auto stmt = call.db.prepare(
        "SELECT s.id, s.name, b.name FROM staircases AS s JOIN buildings AS b ON b.id = s.building_id "
        "AND b.tenant_id = s.tenant_id WHERE s.tenant_id = ? AND s.name <> '' ORDER BY b.name, s.name");
    stmt.bind_all({ call.tenant.tenant_id });
    Json rows = Json::array();
    while (stmt.step())
        rows.push_back({ { "id", stmt.int64(0) }, { "name", stmt.text(1) }, { "building_name", stmt.text(2) } });
    response.json(200, { { "data", rows } });
}

}

void register_apartment_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // with_context supplies the service context that set_paperless needs for its timestamp.
    registry.declare(
        { "PUT", "/api/v1/apartments/{id}/paperless", MODULE, Access::write(), with_context(context, set_paperless) });
    registry.declare({ "GET", "/api/v1/paperless/summary", MODULE, Access::read(), TenantHandler(paperless_summary) });
    registry.declare(
        { "GET", "/api/v1/messages/staircases", MODULE, Access::read(), TenantHandler(staircases_with_buildings) });
}

}
