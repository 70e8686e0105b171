#include "billing/ApartmentRoutes.h"

#include "http/ApiError.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"

#include <regex>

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
    auto id = call.request.path_id("id");
    if (!id
        || !call.db.query_int("SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ? AND is_active = 1",
            { *id, call.tenant.tenant_id }))
        throw ApiError::not_found();
    return *id;
}

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

std::string const PERSONS_COUNT_RANGE = "Persoanele declarate: un număr întreg între 0 și 50.";
FieldSpec const PERSONS_COUNT { .name = "persons_count",
    .type = FieldType::Integer,
    .required = true,
    .min = 0,
    .max = 50,
    .required_message = PERSONS_COUNT_RANGE,
    .invalid_message = PERSONS_COUNT_RANGE };

void declare_persons(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = active_apartment(call);
    BodyReader body(call.request);
    auto const count = body.integer(PERSONS_COUNT);
    body.finish();
    db::Transaction transaction(call.db);
    auto const now = now_text(context);
    call.db
        .prepare("INSERT INTO person_declarations (tenant_id, apartment_id, persons_count, declared_by, created_at) "
                 "VALUES (?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, id, *count, call.user.id, now })
        .run();
    call.db.prepare("UPDATE apartments SET person_count = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all({ *count, now, id, call.tenant.tenant_id })
        .run();
    transaction.commit();
    response.json(201, { { "data", { { "apartment_id", id }, { "persons_count", *count } } } });
}

FieldSpec const FIRST_NAME { .name = "first_name", .max_length = 100 };
FieldSpec const LAST_NAME { .name = "last_name", .max_length = 100 };
FieldSpec const EMAIL { .name = "email", .max_length = 255 };
FieldSpec const CREATE_ACCOUNT { .name = "create_account", .type = FieldType::Boolean };
FieldSpec const IS_OWNER { .name = "is_owner", .type = FieldType::Boolean };
FieldSpec const IS_PRIMARY_CONTACT { .name = "is_primary_contact", .type = FieldType::Boolean };

// The first owner recorded with a new unit; the full residents register builds on the same rows.
void add_resident(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = active_apartment(call);
    BodyReader body(call.request);
    auto const first = body.text(FIRST_NAME);
    auto const last = body.text(LAST_NAME);
    auto const email = body.text(EMAIL);
    if (!first && !body.errors().has("first_name"))
        body.errors().add("first_name", "Scrie prenumele locatarului.");
    bool const create_account = body.boolean(CREATE_ACCOUNT);
    static std::regex const EMAIL_SHAPE(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    if (create_account && (!email || !std::regex_match(*email, EMAIL_SHAPE)) && !body.errors().has("email"))
        body.errors().add("email", "Adresa de e-mail nu pare corectă.");
    bool const is_owner = body.boolean(IS_OWNER);
    bool const is_primary_contact = body.boolean(IS_PRIMARY_CONTACT);
    body.finish();

    db::Transaction transaction(call.db);
    auto const now = now_text(context);
    call.db
        .prepare("INSERT INTO apartment_people (tenant_id, apartment_id, first_name, last_name, email, is_owner, "
                 "is_primary_contact, quality, move_in_date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, id, *first, last ? db::Value(*last) : db::Value(nullptr),
            create_account ? db::Value(*email) : db::Value(nullptr), std::int64_t { is_owner },
            std::int64_t { is_primary_contact }, is_owner ? "owner" : "tenant", now.substr(0, 10), now })
        .run();
    auto const person = call.db.last_insert_id();
    if (is_owner) {
        auto const name = last ? *last + " " + *first : *first;
        call.db.prepare("UPDATE apartments SET owner_name = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ name, now, id, call.tenant.tenant_id })
            .run();
    }
    transaction.commit();
    response.json(201, { { "data", { { "id", person }, { "apartment_id", id } } } });
}

FieldSpec const PAPERLESS { .name = "paperless",
    .type = FieldType::Boolean,
    .required = true,
    .required_message = "Valoarea trebuie să fie da sau nu.",
    .invalid_message = "Valoarea trebuie să fie da sau nu." };

void set_paperless(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = active_apartment(call);
    BodyReader body(call.request);
    auto const paperless = body.integer(PAPERLESS);
    body.finish();
    call.db.prepare("UPDATE apartments SET paperless_slips = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all({ *paperless, now_text(context), id, call.tenant.tenant_id })
        .run();
    response.json(200, { { "data", { { "id", id }, { "paperless_slips", *paperless != 0 } } } });
}

void paperless_summary(TenantRequest& call, Response& response)
{
    auto stmt = call.db.prepare(
        "SELECT COUNT(*), COALESCE(SUM(paperless_slips), 0) FROM apartments WHERE tenant_id = ? AND is_active = 1");
    stmt.bind_all({ call.tenant.tenant_id });
    stmt.step();
    response.json(200, { { "data", { { "total", stmt.int64(0) }, { "paperless", stmt.int64(1) } } } });
}

void staircases_with_buildings(TenantRequest& call, Response& response)
{
    auto stmt = call.db.prepare(
        "SELECT s.id, s.name, b.name FROM staircases AS s JOIN buildings AS b ON b.id = s.building_id "
        "AND b.tenant_id = s.tenant_id WHERE s.tenant_id = ? ORDER BY b.name, s.name");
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
    auto with_context = [&context](void (*action)(TenantRequest&, Response&, app::ServiceContext const&)) {
        return tenancy::TenantHandler(
            [&context, action](TenantRequest& call, Response& response) { action(call, response, context); });
    };
    registry.declare({ "POST", "/api/v1/apartments/{id}/person-declaration", MODULE, Access::write(),
        with_context(declare_persons) });
    registry.declare(
        { "POST", "/api/v1/apartments/{id}/residents", MODULE, Access::write(), with_context(add_resident) });
    registry.declare(
        { "PUT", "/api/v1/apartments/{id}/paperless", MODULE, Access::write(), with_context(set_paperless) });
    registry.declare(
        { "GET", "/api/v1/paperless/summary", MODULE, Access::read(), tenancy::TenantHandler(paperless_summary) });
    registry.declare({ "GET", "/api/v1/messages/staircases", MODULE, Access::read(),
        tenancy::TenantHandler(staircases_with_buildings) });
}

}
