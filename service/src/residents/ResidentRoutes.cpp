/*
 * Serves the HTTP endpoints for a unit's people: listing, adding, editing, moderating, the owner
 * and tenant summary, and quick co-owner and tenant entry. Every handler first resolves an active
 * apartment of the caller's tenant from the path. Handlers that touch one person also check that
 * the person belongs to that apartment, and unknown ids end as not found. Writers read and
 * validate the body and call body.finish() before any write. They then write through insert_person
 * and update_person inside a transaction, and run settle_unit or refresh_owner_name before commit
 * so the primary contact and the register's owner name stay in step.
 */
#include "residents/ResidentRoutes.h"

#include "http/ApiError.h"
#include "residents/ResidentAccount.h"
#include "residents/ResidentFields.h"
#include "residents/ResidentRegister.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"

#include <array>

namespace treplinor::residents {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

// Every route here is declared under this module key, and its grade decides who sees identity data
// in full.
constexpr char const* MODULE = "apartamente";

std::int64_t active_apartment(TenantRequest& call)
{
    auto id = call.request.path_id("id");
    // A missing id, another tenant's apartment and an inactive apartment all give the same not
    // found.
    if (!id
        || !call.db.query_int("SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ? AND is_active = 1",
            { *id, call.tenant.tenant_id }))
        throw ApiError::not_found();
    return *id;
}

// The person named in the path, of the unit named in the path.
std::int64_t person_of(TenantRequest& call, std::int64_t apartment_id)
{
    auto id = call.request.path_id("residentId");
    // Checking apartment and tenant as well keeps a person id from another unit from being reached
    // through this unit's path.
    if (!id
        || !call.db.query_int("SELECT 1 FROM apartment_people WHERE id = ? AND apartment_id = ? AND tenant_id = ?",
            { *id, apartment_id, call.tenant.tenant_id }))
        throw ApiError::not_found();
    return *id;
}

// Only the roles that manage residents see personal numeric codes and identity documents in full.
bool manages_residents(TenantRequest const& call) { return call.grade(MODULE) == 'W'; }

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

void list_residents(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const id = active_apartment(call);
    // Only the exact value '1' includes people who have moved out; any other value, or none, hides
    // them.
    bool const with_moved = call.request.query_value("include_moved_out").value_or("") == "1";
    // The bound flag short-circuits the date test: 1 makes the OR true for every row, while 0
    // keeps only people whose move-out date is absent or after today. Rows come primary contact
    // first, then owners, then by id.
    auto sql = std::string("SELECT ") + RESIDENT_COLUMNS
        + " FROM apartment_people WHERE tenant_id = ? AND apartment_id = ? AND (? OR " + still_living_condition()
        + ") ORDER BY is_primary_contact DESC, is_owner DESC, id";
    auto rows = call.db.prepare(sql);
    // Bind order follows the placeholders: tenant, apartment, flag, today.
    rows.bind_all({ call.tenant.tenant_id, id, std::int64_t { with_moved }, day_of(now_text(context)) });
    Json list = Json::array();
    bool const show = manages_residents(call);
    while (rows.step())
        list.push_back(resident_json(rows, show));
    response.json(200, { { "data", list } });
}

// The account fields are outside the resident field table, so read_resident_fields never turns
// them into person columns.
FieldSpec const CREATE_ACCOUNT { .name = "create_account", .type = FieldType::Boolean };
FieldSpec const ACCOUNT_EMAIL { .name = "email", .max_length = 255 };

// Writes the columns of a change with one statement; the column names come from the field table, never the body.
void update_person(db::Connection& db, std::int64_t person_id, ResidentValues const& change, std::string const& now)
{
    // updated_at changes even when the change is empty. Values are bound in the order their
    // columns are appended, with the id last.
    std::string sql = "UPDATE apartment_people SET updated_at = ?";
    std::vector<db::Value> values { now };
    for (auto const& [column, value] : change) {
        sql += ", " + column + " = ?";
        values.push_back(value);
    }
    sql += " WHERE id = ?";
    values.push_back(person_id);
    db.prepare(sql).bind_all(values).run();
}

std::int64_t insert_person(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id,
    ResidentValues const& values, std::string const& status, std::string const& now)
{
    // Only first_name goes into the INSERT; the remaining values follow as an update of the new
    // row, reusing update_person's column loop.
    db.prepare("INSERT INTO apartment_people (tenant_id, apartment_id, first_name, status, created_at, updated_at) "
               "VALUES (?, ?, ?, ?, ?, ?)")
        .bind_all({ tenant_id, apartment_id, *text_value(values, "first_name"), status, now, now })
        .run();
    auto const id = db.last_insert_id();
    update_person(db, id, values, now);
    return id;
}

// After any change: one primary contact, and the register's owner name in step.
void settle_unit(TenantRequest& call, std::int64_t apartment_id, std::int64_t person_id, ResidentValues const& change,
    std::string const& now)
{
    auto const primary = change.find("is_primary_contact");
    // Only a change that sets is_primary_contact to a non-zero number demotes the others; NULL or
    // 0 leaves them alone.
    if (primary != change.end() && std::get_if<std::int64_t>(&primary->second)
        && std::get<std::int64_t>(primary->second) != 0)
        clear_other_primary_contacts(call.db, call.tenant.tenant_id, apartment_id, person_id);
    // Runs on every change, because quality, is_owner, status or dates can all alter who counts as
    // the owner.
    refresh_owner_name(call.db, call.tenant.tenant_id, apartment_id, now);
}

void add_resident(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const apartment_id = active_apartment(call);
    BodyReader body(call.request);
    auto values = read_resident_fields(body, true);
    // A new resident cannot start out already moved out, and a blank move-in date becomes today.
    values.erase("move_out_date");
    auto const now = now_text(context);
    if (!text_value(values, "move_in_date"))
        values["move_in_date"] = day_of(now);
    check_resident(values, body);
    bool const create_account = body.boolean(CREATE_ACCOUNT);
    auto const email = body.text(ACCOUNT_EMAIL);
    // The account e-mail must look like an address only when an account is requested; otherwise it
    // is ignored.
    if (create_account && (!email || !looks_like_email(*email)) && !body.errors().has("email"))
        body.errors().add("email", "Adresa de e-mail nu pare corectă.");
    body.finish();

    // The person row, the account, its links and the unit upkeep share one transaction.
    db::Transaction transaction(call.db);
    auto const person_id = insert_person(call.db, call.tenant.tenant_id, apartment_id, values, "approved", now);
    if (create_account) {
        auto const last = text_value(values, "last_name");
        // The account name is first then last, for example 'Y X', the reverse of the order
        // resident_json shows.
        auto const first = *text_value(values, "first_name");
        auto const user_id = open_resident_account(call.db, context,
            { .tenant_id = call.tenant.tenant_id,
                .apartment_id = apartment_id,
                .email = *email,
                .name = last ? first + " " + *last : first });
        // Links the person to the user and records the sign-in address in email, which is separate
        // from contact_email.
        update_person(call.db, person_id, { { "user_id", user_id }, { "email", *email } }, now);
    }
    settle_unit(call, apartment_id, person_id, values, now);
    transaction.commit();
    response.json(201, { { "data", { { "id", person_id }, { "apartment_id", apartment_id } } } });
}

ResidentValues stored_values(db::Connection& db, std::int64_t person_id)
{
    auto row = db.prepare("SELECT first_name, last_name, cnp, contact_email, move_in_date, move_out_date, "
                          "is_primary_contact FROM apartment_people WHERE id = ?");
    row.bind_all({ person_id });
    // person_of has just confirmed this id, so the row exists.
    row.step();
    // Positions match the SELECT; these are the columns the cross-field checks read, plus
    // is_primary_contact.
    static constexpr std::array<char const*, 7> COLUMNS { "first_name", "last_name", "cnp", "contact_email",
        "move_in_date", "move_out_date", "is_primary_contact" };
    ResidentValues values;
    for (std::size_t i = 0; i < COLUMNS.size(); ++i)
        values[COLUMNS[i]] = row.value(static_cast<int>(i));
    return values;
}

void edit_resident(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const apartment_id = active_apartment(call);
    auto const person_id = person_of(call, apartment_id);
    BodyReader body(call.request);
    auto change = read_resident_fields(body, false);
    auto after = stored_values(call.db, person_id);
    // Overlaying the change on the stored row gives what the checks must judge. For example, an
    // edit that sends only move_out_date is still compared against the stored move_in_date.
    for (auto const& [column, value] : change)
        after[column] = value;
    check_resident(after, body);
    body.finish();

    auto const now = now_text(context);
    // Someone who has moved out is no longer anybody's contact.
    if (auto const move_out = text_value(change, "move_out_date"); move_out && *move_out <= day_of(now))
        change["is_primary_contact"] = std::int64_t { 0 };
    db::Transaction transaction(call.db);
    // An empty change skips the UPDATE, but settle_unit still refreshes the owner name.
    if (!change.empty())
        update_person(call.db, person_id, change, now);
    settle_unit(call, apartment_id, person_id, change, now);
    transaction.commit();
    response.json(200, { { "data", { { "id", person_id }, { "apartment_id", apartment_id } } } });
}

FieldSpec const MODERATION { .name = "action",
    .type = FieldType::Choice,
    .required = true,
    .choices = { "approve", "reject" },
    .required_message = "Alege „approve” sau „reject”.",
    .invalid_message = "Alege „approve” sau „reject”." };

void moderate_resident(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const apartment_id = active_apartment(call);
    auto const person_id = person_of(call, apartment_id);
    BodyReader body(call.request);
    auto const action = body.text(MODERATION);
    body.finish();
    // Only a pending person can be moderated; a second approve or reject gets a conflict.
    if (call.db.query_int("SELECT status = 'pending' FROM apartment_people WHERE id = ?", { person_id }) != 1)
        throw ApiError::conflict("Persoana nu așteaptă confirmare.");
    auto const now = now_text(context);
    db::Transaction transaction(call.db);
    // The action is a required choice, so anything other than 'approve' here is 'reject'.
    update_person(call.db, person_id, { { "status", *action == "approve" ? "approved" : "rejected" } }, now);
    // Approval can make a previously pending owner the name the register shows.
    refresh_owner_name(call.db, call.tenant.tenant_id, apartment_id, now);
    transaction.commit();
    response.json(
        200, { { "data", { { "id", person_id }, { "status", *action == "approve" ? "approved" : "rejected" } } } });
}

void ownership(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const apartment_id = active_apartment(call);
    // Unlike the list, this leaves out pending and rejected people and anyone who has already
    // moved out.
    auto rows = call.db.prepare(std::string("SELECT ") + RESIDENT_COLUMNS
        + " FROM apartment_people WHERE tenant_id = ? AND apartment_id = ? AND status = 'approved' AND "
        + still_living_condition() + " ORDER BY is_primary_contact DESC, id");
    rows.bind_all({ call.tenant.tenant_id, apartment_id, day_of(now_text(context)) });
    Json owners = Json::array();
    Json tenants = Json::array();
    while (rows.step()) {
        auto const person = resident_json(rows, false);
        // is_owner is tested before quality, so an owner whose quality is 'tenant' lands only
        // among owners. People of other qualities appear in neither list.
        if (person["is_owner"] == true) {
            owners.push_back(
                { { "id", person["id"] }, { "name", person["name"] }, { "ownership_share", person["ownership_share"] },
                    { "is_primary_contact", person["is_primary_contact"] } });
        } else if (person["quality"] == "tenant") {
            tenants.push_back({ { "id", person["id"] }, { "name", person["name"] }, { "phone", person["phone"] } });
        }
    }
    response.json(200, { { "data", { { "owners", owners }, { "tenants", tenants } } } });
}

FieldSpec const PARTY_FIRST_NAME { .name = "first_name",
    .required = true,
    .max_length = 100,
    .required_message = "Scrie prenumele.",
    .invalid_message = "Prenumele nu poate depăși 100 de caractere." };
FieldSpec const PARTY_LAST_NAME { .name = "last_name",
    .required = true,
    .max_length = 100,
    .required_message = "Scrie numele de familie.",
    .invalid_message = "Numele nu poate depăși 100 de caractere." };
FieldSpec const PARTY_PHONE { .name = "phone", .max_length = 20 };
FieldSpec const OWNERSHIP_SHARE { .name = "ownership_share",
    .type = FieldType::Decimal,
    .min = 0,
    .max = 100,
    .decimals = 4,
    .invalid_message = "Cota-parte trebuie să fie între 0 și 100%." };

// Co-owners and tenants are residents too, entered with fewer details.
void add_party(TenantRequest& call, Response& response, app::ServiceContext& context, bool co_owner)
{
    auto const apartment_id = active_apartment(call);
    BodyReader body(call.request);
    ResidentValues values;
    values["first_name"] = body.read(PARTY_FIRST_NAME);
    values["last_name"] = body.read(PARTY_LAST_NAME);
    values["phone"] = body.read(PARTY_PHONE);
    // Only co-owners carry a share, limited to 0–100 with four decimals.
    if (co_owner)
        values["ownership_share"] = body.read(OWNERSHIP_SHARE);
    body.finish();
    // The route fixes quality and ownership; the body cannot set them.
    values["quality"] = co_owner ? "owner" : "tenant";
    values["is_owner"] = std::int64_t { co_owner };
    auto const now = now_text(context);
    values["move_in_date"] = day_of(now);
    db::Transaction transaction(call.db);
    auto const person_id = insert_person(call.db, call.tenant.tenant_id, apartment_id, values, "approved", now);
    // No settle_unit here, because these entries never set is_primary_contact.
    refresh_owner_name(call.db, call.tenant.tenant_id, apartment_id, now);
    transaction.commit();
    response.json(201, { { "data", { { "id", person_id }, { "apartment_id", apartment_id } } } });
}

void add_co_owner(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    add_party(call, response, context, true);
}

void add_tenant(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    add_party(call, response, context, false);
}

}

void register_resident_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    // Adapts each three-argument handler to TenantHandler's two-argument form and captures the
    // shared context by reference, so the context must outlive the registry's handlers.
    auto bound = [&context](void (*action)(TenantRequest&, Response&, app::ServiceContext&)) {
        return tenancy::TenantHandler(
            [&context, action](TenantRequest& call, Response& response) { action(call, response, context); });
    };
    std::string const unit = "/api/v1/apartments/{id}";
    // Reads need grade R or W in the module and writes need W, as Access::allows decides.
    registry.declare({ "GET", unit + "/residents", MODULE, Access::read(), bound(list_residents) });
    registry.declare({ "POST", unit + "/residents", MODULE, Access::write(), bound(add_resident) });
    registry.declare({ "PUT", unit + "/residents/{residentId}", MODULE, Access::write(), bound(edit_resident) });
    registry.declare(
        { "POST", unit + "/residents/{residentId}/moderate", MODULE, Access::write(), bound(moderate_resident) });
    registry.declare({ "GET", unit + "/ownership", MODULE, Access::read(), bound(ownership) });
    registry.declare({ "POST", unit + "/co-owners", MODULE, Access::write(), bound(add_co_owner) });
    registry.declare({ "POST", unit + "/tenants", MODULE, Access::write(), bound(add_tenant) });
}

}
