#include "billing/ApartmentRoutes.h"

#include "http/ApiError.h"
#include "http/JsonBody.h"
#include "tenancy/TenantContext.h"

#include <regex>

namespace treplinor::billing {

using http::ApiError;
using http::Json;
using http::Response;
using http::ValidationErrors;
using tenancy::TenantRequest;

namespace {

constexpr char const* MODULE = "apartamente";

void require_read(TenantRequest const& call)
{
    char const grade = call.grade(MODULE);
    if (grade != 'R' && grade != 'W')
        throw ApiError::action_forbidden();
}

// The active unit named in the path, inside the caller's association.
std::int64_t active_apartment(TenantRequest& call)
{
    auto id = http::parse_id(call.request.path_param("id"));
    if (!id || !call.db.query_int("SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ? AND is_active = 1",
                   { *id, call.tenant.tenant_id }))
        throw ApiError::not_found();
    return *id;
}

std::string now_text(app::ServiceContext const& context)
{
    return app::iso_utc(context.clock.now());
}

std::optional<std::string> trimmed_text(Json const& body, std::string const& field, std::size_t max_length,
    ValidationErrors& errors)
{
    auto it = body.find(field);
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        errors.add(field, "Valoarea trebuie să fie un text.");
        return std::nullopt;
    }
    auto text = it->get<std::string>();
    auto const first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::size_t length = 0;
    for (unsigned char c : text)
        length += (c & 0xC0) != 0x80;
    if (length > max_length) {
        errors.add(field, "Textul poate avea cel mult " + std::to_string(max_length) + " de caractere.");
        return std::nullopt;
    }
    return text;
}

bool flag(Json const& body, std::string const& field)
{
    auto it = body.find(field);
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

void declare_persons(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    call.require_write(MODULE);
    auto const id = active_apartment(call);
    auto const body = http::json_object_body(call.request);
    auto it = body.find("persons_count");
    if (it == body.end() || !it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 50)
        throw ApiError::validation("persons_count", "Persoanele declarate: un număr întreg între 0 și 50.");
    auto const count = it->get<std::int64_t>();
    db::Transaction transaction(call.db);
    auto const now = now_text(context);
    call.db.prepare("INSERT INTO person_declarations (tenant_id, apartment_id, persons_count, declared_by, created_at) VALUES (?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, id, count, call.user.id, now })
        .run();
    call.db.prepare("UPDATE apartments SET person_count = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all({ count, now, id, call.tenant.tenant_id })
        .run();
    transaction.commit();
    response.json(201, { { "data", { { "apartment_id", id }, { "persons_count", count } } } });
}

// The first owner recorded with a new unit; the full residents register builds on the same rows.
void add_resident(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    call.require_write(MODULE);
    auto const id = active_apartment(call);
    auto const body = http::json_object_body(call.request);
    ValidationErrors errors;
    auto const first = trimmed_text(body, "first_name", 100, errors);
    auto const last = trimmed_text(body, "last_name", 100, errors);
    auto const email = trimmed_text(body, "email", 255, errors);
    if (!first && !errors.has("first_name"))
        errors.add("first_name", "Scrie prenumele locatarului.");
    bool const create_account = flag(body, "create_account");
    static std::regex const EMAIL(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    if (create_account && (!email || !std::regex_match(*email, EMAIL)) && !errors.has("email"))
        errors.add("email", "Adresa de e-mail nu pare corectă.");
    if (!errors.empty())
        throw ApiError::validation(errors);

    bool const is_owner = flag(body, "is_owner");
    db::Transaction transaction(call.db);
    auto const now = now_text(context);
    call.db.prepare("INSERT INTO apartment_people (tenant_id, apartment_id, first_name, last_name, email, is_owner, "
                    "is_primary_contact, quality, move_in_date, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, id, *first, last ? db::Value(*last) : db::Value(nullptr),
            create_account ? db::Value(*email) : db::Value(nullptr), std::int64_t { is_owner },
            std::int64_t { flag(body, "is_primary_contact") }, is_owner ? "owner" : "tenant", now.substr(0, 10), now })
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

void set_paperless(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    call.require_write(MODULE);
    auto const id = active_apartment(call);
    auto const body = http::json_object_body(call.request);
    auto it = body.find("paperless");
    if (it == body.end() || !it->is_boolean())
        throw ApiError::validation("paperless", "Valoarea trebuie să fie da sau nu.");
    call.db.prepare("UPDATE apartments SET paperless_slips = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all({ std::int64_t { it->get<bool>() }, now_text(context), id, call.tenant.tenant_id })
        .run();
    response.json(200, { { "data", { { "id", id }, { "paperless_slips", it->get<bool>() } } } });
}

void paperless_summary(TenantRequest& call, Response& response)
{
    require_read(call);
    auto stmt = call.db.prepare("SELECT COUNT(*), COALESCE(SUM(paperless_slips), 0) FROM apartments WHERE tenant_id = ? AND is_active = 1");
    stmt.bind_all({ call.tenant.tenant_id });
    stmt.step();
    response.json(200, { { "data", { { "total", stmt.int64(0) }, { "paperless", stmt.int64(1) } } } });
}

void staircases_with_buildings(TenantRequest& call, Response& response)
{
    require_read(call);
    auto stmt = call.db.prepare("SELECT s.id, s.name, b.name FROM staircases AS s JOIN buildings AS b ON b.id = s.building_id "
                                "AND b.tenant_id = s.tenant_id WHERE s.tenant_id = ? ORDER BY b.name, s.name");
    stmt.bind_all({ call.tenant.tenant_id });
    Json rows = Json::array();
    while (stmt.step())
        rows.push_back({ { "id", stmt.int64(0) }, { "name", stmt.text(1) }, { "building_name", stmt.text(2) } });
    response.json(200, { { "data", rows } });
}

}

void register_apartment_routes(http::Router& router, app::ServiceContext& context)
{
    using tenancy::tenant_scoped;
    router.add("POST", "/api/v1/apartments/{id}/person-declaration",
        tenant_scoped(context, [&context](TenantRequest& call, Response& response) { declare_persons(call, response, context); }));
    router.add("POST", "/api/v1/apartments/{id}/residents",
        tenant_scoped(context, [&context](TenantRequest& call, Response& response) { add_resident(call, response, context); }));
    router.add("PUT", "/api/v1/apartments/{id}/paperless",
        tenant_scoped(context, [&context](TenantRequest& call, Response& response) { set_paperless(call, response, context); }));
    router.add("GET", "/api/v1/paperless/summary", tenant_scoped(context, paperless_summary));
    router.add("GET", "/api/v1/messages/staircases", tenant_scoped(context, staircases_with_buildings));
}

}
