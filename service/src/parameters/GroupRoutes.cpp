/*
 * Serves the HTTP routes that list, create, change and delete a tenant's apartment groups and
 * sections. The handlers that take an id check ownership with distribution::all_owned before
 * touching a row, and answers use the shape groups_json builds. create and change share save(),
 * which writes the group and its member list in one transaction and then reads the group back.
 * remove deletes members before the group.
 */
#include "parameters/GroupRoutes.h"

#include "distribution/Areas.h"
#include "http/ApiError.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"

#include <map>

namespace treplinor::parameters {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "grupuri-apartamente";

FieldSpec const NAME { .name = "name", .required = true, .max_length = 100, .required_message = "Scrie o denumire." };
FieldSpec const KIND { .name = "kind",
    .type = FieldType::Choice,
    .choices = { "section", "group" },
    .default_value = "group",
    .invalid_message = "Tipul ariei este tronson sau grup." };
// An id list that defaults to an empty array, so a new group may start with no members.
FieldSpec const APARTMENTS { .name = "apartment_ids", .type = FieldType::IdList, .default_value = Json::array() };
FieldSpec const SORT_ORDER {
    .name = "sort_order", .type = FieldType::Integer, .min = 0, .max = 10000, .default_value = 0
};

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

// Builds the JSON of the tenant's groups, or only of the group whose id is `only`. Members of all
// the tenant's groups are first gathered into a map by group id. Each group then takes its list in
// one lookup, and a group with no members gets an empty array.
Json groups_json(db::Connection& db, std::int64_t tenant_id, std::optional<std::int64_t> only)
{
    std::map<std::int64_t, Json> members;
    // Apartment numbers sort as integers first, so "2" comes before "10"; text and then id break
    // ties.
    auto apartments = db.prepare(
        "SELECT m.group_id, a.id, a.number FROM apartment_group_members AS m JOIN apartments AS a ON a.id = "
        "m.apartment_id JOIN apartment_groups AS g ON g.id = m.group_id WHERE g.tenant_id = ? "
        "ORDER BY CAST(a.number AS INTEGER), a.number, a.id");
    apartments.bind_all({ tenant_id });
    while (apartments.step())
        members[apartments.int64(0)].push_back({ { "id", apartments.int64(1) }, { "number", apartments.text(2) } });
    auto groups = db.prepare("SELECT id, name, kind, sort_order FROM apartment_groups WHERE tenant_id = ? "
                             "ORDER BY sort_order, name, id");
    groups.bind_all({ tenant_id });
    Json out = Json::array();
    while (groups.step()) {
        auto const id = groups.int64(0);
        if (only && *only != id)
            continue;
        auto const found = members.find(id);
        out.push_back(
            { { "id", id }, { "name", groups.text(1) }, { "kind", groups.text(2) }, { "sort_order", groups.int64(3) },
                { "apartments", found == members.end() ? Json::array() : found->second } });
    }
    return out;
}

void list(TenantRequest& call, Response& response)
{
    response.json(200, { { "data", groups_json(call.db, call.tenant.tenant_id, std::nullopt) } });
}

std::int64_t owned_group(TenantRequest& call)
{
    // A missing id and a group of another tenant both answer not found, so the two cannot be told
    // apart.
    auto const id = call.request.path_id("id");
    if (!id || !distribution::all_owned(call.db, "apartment_groups", call.tenant.tenant_id, { *id }))
        throw ApiError::not_found();
    return *id;
}

void write_members(db::Connection& db, std::int64_t group_id, std::vector<std::int64_t> const& apartment_ids)
{
    // Replaces the whole member set: existing rows go first, then each id is inserted. OR IGNORE
    // skips a row that breaks a table constraint instead of failing the save.
    db.prepare("DELETE FROM apartment_group_members WHERE group_id = ?").bind_all({ group_id }).run();
    for (auto const apartment : apartment_ids)
        db.prepare("INSERT OR IGNORE INTO apartment_group_members (group_id, apartment_id) VALUES (?, ?)")
            .bind_all({ group_id, apartment })
            .run();
}

// Creates, or with `group_id` changes only what the body sends.
void save(
    TenantRequest& call, Response& response, app::ServiceContext const& context, std::optional<std::int64_t> group_id)
{
    BodyReader body(call.request);
    bool const creating = !group_id;
    // On create every field is read, so defaults fill unsent ones. On change an unsent field stays
    // nullopt, which binds as NULL below and lets COALESCE keep the stored value.
    auto const read = [&](FieldSpec const& field) {
        return creating || body.sent(field.name) ? std::optional(body.read(field)) : std::nullopt;
    };
    auto const name = read(NAME);
    auto const kind = read(KIND);
    auto const sort_order = read(SORT_ORDER);
    auto const apartments = read(APARTMENTS);
    std::vector<std::int64_t> apartment_ids;
    if (apartments)
        if (auto const* text = std::get_if<std::string>(&*apartments))
            apartment_ids = distribution::parse_id_list(*text);
    // The ownership check runs only when the id list itself parsed. It adds its error before
    // finish(), so the error is reported with the other field errors.
    if (!body.errors().has("apartment_ids")
        && !distribution::all_owned(call.db, "apartments", call.tenant.tenant_id, apartment_ids))
        body.errors().add("apartment_ids", "Apartamentele alese nu sunt ale asociației.");
    body.finish();

    db::Transaction transaction(call.db);
    auto const now = now_text(context);
    std::int64_t id = 0;
    if (creating) {
        call.db
            .prepare("INSERT INTO apartment_groups (tenant_id, name, kind, sort_order, created_at, updated_at) "
                     "VALUES (?, ?, ?, ?, ?, ?)")
            .bind_all({ call.tenant.tenant_id, *name, *kind, *sort_order, now, now })
            .run();
        id = call.db.last_insert_id();
    } else {
        id = *group_id;
        call.db
            .prepare("UPDATE apartment_groups SET name = COALESCE(?, name), kind = COALESCE(?, kind), "
                     "sort_order = COALESCE(?, sort_order), updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ name.value_or(nullptr), kind.value_or(nullptr), sort_order.value_or(nullptr), now, id,
                call.tenant.tenant_id })
            .run();
    }
    // On change, an unsent apartment list keeps the members, while a sent empty list clears them.
    if (apartments)
        write_members(call.db, id, apartment_ids);
    transaction.commit();
    // The group is read back after commit, so the answer shows stored values and sorted members;
    // 201 marks a creation.
    response.json(creating ? 201 : 200, { { "data", groups_json(call.db, call.tenant.tenant_id, id).at(0) } });
}

void create(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    save(call, response, context, std::nullopt);
}

void change(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    save(call, response, context, owned_group(call));
}

void remove(TenantRequest& call, Response& response)
{
    auto const id = owned_group(call);
    db::Transaction transaction(call.db);
    // Members go before their group, and both deletes share one transaction.
    call.db.prepare("DELETE FROM apartment_group_members WHERE group_id = ?").bind_all({ id }).run();
    call.db.prepare("DELETE FROM apartment_groups WHERE id = ? AND tenant_id = ?")
        .bind_all({ id, call.tenant.tenant_id })
        .run();
    transaction.commit();
    response.json(200, { { "data", { { "id", id } } } });
}

}

void register_group_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // Reads and deletes need only the tenant call. Create and change are wrapped with the service
    // context for the clock that stamps created_at and updated_at.
    registry.declare({ "GET", "/api/v1/apartment-groups", MODULE, Access::read(), TenantHandler(list) });
    registry.declare({ "POST", "/api/v1/apartment-groups", MODULE, Access::write(), with_context(context, create) });
    registry.declare(
        { "PUT", "/api/v1/apartment-groups/{id}", MODULE, Access::write(), with_context(context, change) });
    registry.declare({ "DELETE", "/api/v1/apartment-groups/{id}", MODULE, Access::write(), TenantHandler(remove) });
}

}
