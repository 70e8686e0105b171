/*
 * HTTP handlers for a tenant's meters and their readings, plus the registration of their routes.
 * Each handler finds the meter or reading by path id within the caller's tenant, so an id from
 * another tenant looks the same as one that does not exist. Bodies are read through BodyReader
 * with the FieldSpec rules below, and every field check runs before body.finish() and before the
 * first write. Handlers that write run inside a db::Transaction that commits just before the
 * response. Replacing or deactivating a meter first saves a final reading through save_reading,
 * then marks the meter inactive.
 */
#include "meters/MeterRoutes.h"

#include "distribution/Areas.h"
#include "http/Paging.h"
#include "meters/ConventionRoutes.h"
#include "meters/MeterStore.h"
#include "meters/ReadingsGrid.h"
#include "money/Scaled.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/PeriodFields.h"
#include "validation/QueryValues.h"

#include <algorithm>

namespace treplinor::meters {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

// Module key and permission shared by every route declared here: reads need read access, writes
// need MANAGE.
constexpr char const* MODULE = "citiri-contoare";
constexpr char const* MANAGE = "meters.manage";

// ISO UTC timestamp; handlers take its first ten characters as today's date.
std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

FieldSpec const APARTMENT {
    .name = "apartment_id", .type = FieldType::Reference, .required = true, .required_message = "Alege apartamentul."
};
FieldSpec const UTILITY {
    .name = "utility_type_id", .type = FieldType::Reference, .required = true, .required_message = "Alege utilitatea."
};
FieldSpec const SERIAL {
    .name = "serial_number", .max_length = 64, .required_message = "Seria contorului este obligatorie."
};
FieldSpec const SCOPE { .name = "scope", .type = FieldType::Choice, .choices = { "apartment", "distributor" } };
FieldSpec const LOCATION { .name = "location",
    .type = FieldType::Choice,
    .choices = { "baie", "baie_2", "bucatarie", "bucatarie_2", "hol", "altul" } };
FieldSpec const STATUS {
    .name = "status", .type = FieldType::Choice, .choices = { "functional", "defect", "sigiliu_rupt", "lipsa" }
};
FieldSpec const INSTALL_DATE { .name = "install_date", .type = FieldType::Date };
FieldSpec const CALIBRATION_DATE { .name = "calibration_date", .type = FieldType::Date };
FieldSpec const NEXT_CALIBRATION_DATE { .name = "next_calibration_date", .type = FieldType::Date };
FieldSpec const NOTES { .name = "notes", .max_length = 2000, .multi_line = true };

// Decimal index with three decimals in the range 0 to 999999999.999; a missing value and an
// invalid one get the same message.
FieldSpec index_field(std::string name, bool required, std::string const& message)
{
    return { .name = std::move(name),
        .type = FieldType::Decimal,
        .required = required,
        .min = 0,
        .max = "999999999.999",
        .decimals = 3,
        .required_message = message,
        .invalid_message = message };
}

FieldSpec const INITIAL_INDEX
    = index_field("initial_index", false, "Indexul inițial trebuie să fie un număr, 0 sau mai mare.");
FieldSpec const YEAR = validation::period_year_field("year");
FieldSpec const MONTH = validation::period_month_field("month");
FieldSpec const CONFIRM_JUMP { .name = "confirm_jump", .type = FieldType::Boolean };
FieldSpec const RESET { .name = "reset", .type = FieldType::Boolean };
FieldSpec const RESET_REASON { .name = "reset_reason", .max_length = 255 };
FieldSpec const RESET_INITIAL_INDEX
    = index_field("reset_initial_index", false, "Indexul de pornire trebuie să fie un număr, 0 sau mai mare.");

// Only the length cap and the presence rule live here; checked_reason adds the three-character
// minimum.
FieldSpec reason_field(std::string name, bool required)
{
    return { .name = std::move(name),
        .required = required,
        .max_length = 255,
        .required_message = "Motivul e obligatoriu (cel puțin 3 caractere)." };
}

// A reason of at least three characters.
std::optional<std::string> checked_reason(BodyReader& body, FieldSpec const& field)
{
    auto reason = body.text(field);
    // An absent reason passes this check, so presence depends only on the spec's required flag.
    if (reason && reason->size() < 3)
        body.errors().add(field.name, "Motivul e obligatoriu (cel puțin 3 caractere).");
    return reason;
}

Meter owned_meter(TenantRequest& call)
{
    // A missing path id and an unknown id both answer 404.
    auto const id = call.request.path_id("id");
    auto meter = id ? find_meter(call.db, call.tenant.tenant_id, *id) : std::nullopt;
    if (!meter)
        throw ApiError::not_found();
    return std::move(*meter);
}

void check_owned(BodyReader& body, TenantRequest& call, FieldSpec const& field, std::optional<std::int64_t> id,
    char const* table, char const* message)
{
    // Skipped when no id was sent; presence errors come from the field spec instead.
    if (id && !distribution::all_owned(call.db, table, call.tenant.tenant_id, { *id }))
        body.errors().add(field.name, message);
}

void check_serial_free(BodyReader& body, TenantRequest& call, std::optional<std::string> const& serial,
    std::optional<std::int64_t> utility, std::int64_t except_id)
{
    // Without both a serial and a utility there is nothing to compare. except_id leaves out the
    // meter being edited; create passes 0.
    if (!serial || !utility)
        return;
    if (call.db
            .query_int("SELECT COUNT(*) FROM meters WHERE tenant_id = ? AND utility_type_id = ? AND serial_number = ? "
                       "AND id <> ?",
                { call.tenant.tenant_id, *utility, *serial, except_id })
            .value_or(0)
        > 0)
        body.errors().add(
            "serial_number", "Există deja un contor cu seria „" + *serial + "” pentru această utilitate.");
}

void check_calibration(BodyReader& body, db::Value const& last, db::Value const& next)
{
    auto const* from = std::get_if<std::string>(&last);
    auto const* until = std::get_if<std::string>(&next);
    // Text comparison, which follows date order for YYYY-MM-DD values. The check runs only when
    // both dates are present strings.
    if (from && until && *until < *from)
        body.errors().add("next_calibration_date", "Următoarea verificare nu poate fi înaintea celei curente.");
}

Json meter_answer(TenantRequest& call, std::int64_t id)
{
    // Dereferences without a check, so callers pass only ids of meters that exist in the tenant.
    return meter_json(call.db, *find_meter(call.db, call.tenant.tenant_id, id));
}

void list_meters(TenantRequest& call, Response& response)
{
    http::ValidationErrors errors;
    auto const& request = call.request;
    // Bad query values are gathered into one ValidationErrors and rejected together.
    auto const apartment
        = validation::query_integer(request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    auto const utility
        = validation::query_integer(request, "utility_type_id", 1, INT64_MAX, "Utilitatea nu este validă.", errors);
    // Without a status filter only active meters are listed.
    auto const status = request.query_value("status").value_or("active");
    if (status != "active" && status != "inactive" && status != "all")
        errors.add("status", "Starea aleasă nu este permisă.");
    if (!errors.empty())
        throw ApiError::validation(errors);
    // per_page=0 asks for every meter at once.
    bool const everything = request.query_value("per_page") == "0";
    // Page 1 here is a placeholder; per_page is replaced below by the real total.
    auto const page = everything ? http::PageRequest { 1, http::MAX_PER_PAGE } : http::page_request(request);

    std::string sql = "SELECT m.id FROM meters m JOIN apartments a ON a.id = m.apartment_id WHERE m.tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    if (apartment) {
        sql += " AND m.apartment_id = ?";
        params.emplace_back(*apartment);
    }
    if (utility) {
        sql += " AND m.utility_type_id = ?";
        params.emplace_back(*utility);
    }
    if (status != "all")
        sql += status == "active" ? " AND m.is_active = 1" : " AND m.is_active = 0";
    // Apartment numbers sort numerically first, so "2" comes before "10", and the text breaks ties
    // between numbers with the same integer value.
    sql += " ORDER BY a.building_id, a.staircase_id, CAST(a.number AS INTEGER), a.number, m.utility_type_id, m.id";
    std::vector<std::int64_t> ids;
    auto stmt = call.db.prepare(sql);
    stmt.bind_all(params);
    while (stmt.step())
        ids.push_back(stmt.int64(0));
    // All matching ids are loaded and then paged in memory; only the rows shown are built, one
    // meter_answer lookup each.
    auto const total = static_cast<std::int64_t>(ids.size());
    // max with 1 keeps per_page above zero when there are no meters at all.
    auto const per_page = everything ? std::max<std::int64_t>(total, 1) : page.per_page;
    http::PageRequest const shown { page.page, per_page };
    Json rows = Json::array();
    // Clamped to the total, so a page past the end gives an empty list with the real total.
    auto const end = std::min(shown.offset() + shown.per_page, total);
    for (auto i = shown.offset(); i < end; ++i)
        rows.push_back(meter_answer(call, ids[static_cast<std::size_t>(i)]));
    response.json_text(200, http::paged_answer(rows.dump(), static_cast<std::int64_t>(rows.size()), shown, total));
}

void show_meter(TenantRequest& call, Response& response)
{
    response.json(200, { { "data", meter_json(call.db, owned_meter(call)) } });
}

struct MeterFields {
    // Raw values as sent, null when a field was absent, so create can apply its own defaults.
    db::Value serial, location, status, install_date, calibration_date, next_calibration_date, notes, initial_index,
        scope;
};

MeterFields read_meter_fields(BodyReader& body)
{
    return { body.read(SERIAL), body.read(LOCATION), body.read(STATUS), body.read(INSTALL_DATE),
        body.read(CALIBRATION_DATE), body.read(NEXT_CALIBRATION_DATE), body.read(NOTES), body.read(INITIAL_INDEX),
        body.read(SCOPE) };
}

std::optional<std::string> text_of(db::Value const& value)
{
    auto const* text = std::get_if<std::string>(&value);
    // An empty string counts as absent, same as a missing value.
    return text && !text->empty() ? std::optional(*text) : std::nullopt;
}

void create_meter(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // The checks, the insert and last_insert_id all run inside one transaction.
    db::Transaction transaction(call.db);
    BodyReader body(call.request);
    auto const apartment = body.integer(APARTMENT);
    auto const utility = body.integer(UTILITY);
    auto const fields = read_meter_fields(body);
    auto const serial = text_of(fields.serial);
    // SERIAL has no required flag, so its presence is checked here.
    if (!serial)
        body.errors().add("serial_number", "Seria contorului este obligatorie.");
    check_owned(body, call, APARTMENT, apartment, "apartments", "Apartamentul ales nu este al asociației.");
    check_owned(body, call, UTILITY, utility, "utility_types", "Utilitatea aleasă nu există.");
    check_serial_free(body, call, serial, utility, 0);
    check_calibration(body, fields.calibration_date, fields.next_calibration_date);
    body.finish();
    auto const now = now_text(context);
    // With no install date, today's date is used.
    auto const install = text_of(fields.install_date).value_or(now.substr(0, 10));
    call.db
        .prepare("INSERT INTO meters (tenant_id, apartment_id, utility_type_id, serial_number, scope, initial_index, "
                 "install_date, calibration_date, next_calibration_date, location, status, notes, created_at, "
                 "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, *apartment, *utility, *serial, text_of(fields.scope).value_or("apartment"),
            std::holds_alternative<std::int64_t>(fields.initial_index) ? fields.initial_index
                                                                       : db::Value(std::int64_t { 0 }),
            install, fields.calibration_date, fields.next_calibration_date, fields.location,
            text_of(fields.status).value_or("functional"), fields.notes, now, now })
        .run();
    auto const id = call.db.last_insert_id();
    transaction.commit();
    response.json(201, { { "data", meter_answer(call, id) } });
}

void update_meter(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const meter = owned_meter(call);
    BodyReader body(call.request);
    std::vector<std::pair<std::string, db::Value>> changes;
    // Only fields present in the body become changes; fields not sent keep their stored values.
    auto const take = [&](FieldSpec const& field) {
        if (body.sent(field.name))
            changes.emplace_back(field.name, body.read(field));
    };
    for (auto const* field : { &SERIAL, &LOCATION, &STATUS, &INSTALL_DATE, &CALIBRATION_DATE, &NEXT_CALIBRATION_DATE,
             &NOTES, &INITIAL_INDEX })
        take(*field);
    // The utility starts as the meter's current one; a sent but invalid utility is not added to
    // the changes.
    std::optional<std::int64_t> utility = meter.utility_type_id;
    if (body.sent(UTILITY.name)) {
        utility = body.integer(UTILITY);
        if (utility)
            changes.emplace_back(UTILITY.name, *utility);
    }
    // Returns the changed value if there is one, otherwise the stored one, so the checks judge the
    // meter as it will be after the update.
    auto const value_of = [&](std::string const& name, db::Value fallback) {
        for (auto const& [key, value] : changes)
            if (key == name)
                return value;
        return fallback;
    };
    auto const serial
        = text_of(value_of("serial_number", meter.serial_number ? db::Value(*meter.serial_number) : db::Value()));
    if (!serial)
        body.errors().add("serial_number", "Seria contorului este obligatorie.");
    // Unlike create, a sent initial_index that is null or invalid is rejected instead of
    // defaulting to 0.
    if (body.sent("initial_index")
        && !std::holds_alternative<std::int64_t>(value_of("initial_index", std::int64_t { 0 })))
        body.errors().add("initial_index", "Indexul inițial trebuie să fie un număr, 0 sau mai mare.");
    check_owned(body, call, UTILITY, utility, "utility_types", "Utilitatea aleasă nu există.");
    check_serial_free(body, call, serial, utility, meter.id);
    check_calibration(body,
        value_of("calibration_date", meter.calibration_date ? db::Value(*meter.calibration_date) : db::Value()),
        value_of("next_calibration_date",
            meter.next_calibration_date ? db::Value(*meter.next_calibration_date) : db::Value()));
    body.finish();
    // One UPDATE per changed field. The column name is the FieldSpec name, so each spec's name
    // must match a meters column.
    for (auto const& [name, value] : changes) {
        auto stored = value;
        // Clearing the status stores "functional", never null.
        if (name == "status" && std::holds_alternative<std::nullptr_t>(stored))
            stored = std::string("functional");
        call.db.prepare("UPDATE meters SET " + name + " = ?, updated_at = ? WHERE id = ?")
            .bind_all({ stored, now_text(context), meter.id })
            .run();
    }
    // A new starting index changes the first month's consumption and every month after it.
    recompute_meter(call.db, meter.id, find_meter(call.db, call.tenant.tenant_id, meter.id)->initial_index);
    transaction.commit();
    response.json(200, { { "data", meter_answer(call, meter.id) } });
}

Meter active_meter(TenantRequest& call)
{
    auto meter = owned_meter(call);
    // Replacing or deactivating an inactive meter answers 409.
    if (!meter.is_active)
        throw ApiError::conflict("Contorul este scos din uz.");
    return meter;
}

// Order: a final reading of the old meter, then the successor row pointing back through
// replaces_meter_id, then the old meter deactivated with replaced_by_meter_id set to the new id.
void replace_meter(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const old = active_meter(call);
    BodyReader body(call.request);
    auto const serial = body.text(SERIAL);
    if (!serial)
        body.errors().add("serial_number", "Seria contorului nou este obligatorie.");
    auto const final_index = body.integer(
        index_field("final_index", true, "Indexul final al contorului vechi trebuie să fie un număr, 0 sau mai mare."));
    auto const initial_index = body.integer(index_field(
        "initial_index", false, "Indexul inițial al contorului nou trebuie să fie un număr, 0 sau mai mare."));
    auto const year = body.integer(YEAR);
    auto const month = body.integer(MONTH);
    auto const reason = checked_reason(body, reason_field("reason", true));
    auto const install_date = body.read(INSTALL_DATE);
    auto const location = body.read(LOCATION);
    bool const confirm_jump = body.boolean(CONFIRM_JUMP);
    // The new serial must be free within the old meter's utility; 0 means no meter is excluded.
    check_serial_free(body, call, serial, old.utility_type_id, 0);
    body.finish();

    auto const now = now_text(context);
    ReadingInput const input { .period = { static_cast<int>(*year), static_cast<int>(*month) },
        .index = *final_index,
        .confirm_jump = confirm_jump };
    // The final index is saved as a normal reading of the given month, with a note prefixed by the
    // replacement reason.
    save_reading(call.db, call.tenant.tenant_id, old, input, "Înlocuire: " + *reason, call.user.id, now);
    call.db
        .prepare("INSERT INTO meters (tenant_id, apartment_id, utility_type_id, serial_number, scope, initial_index, "
                 "install_date, location, status, replaces_meter_id, created_at, updated_at) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'functional', ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, old.apartment_id, old.utility_type_id, *serial, old.scope,
            initial_index.value_or(0), text_of(install_date).value_or(now.substr(0, 10)),
            body.sent("location") ? location : (old.location ? db::Value(*old.location) : db::Value()), old.id, now,
            now })
        .run();
    auto const successor = call.db.last_insert_id();
    call.db
        .prepare("UPDATE meters SET is_active = 0, deactivation_reason = ?, deactivated_at = ?, final_index = ?, "
                 "replaced_by_meter_id = ?, updated_at = ? WHERE id = ?")
        .bind_all({ *reason, now.substr(0, 10), *final_index, successor, now, old.id })
        .run();
    transaction.commit();
    response.json(201, { { "data", meter_answer(call, successor) } });
}

void deactivate_meter(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const meter = active_meter(call);
    BodyReader body(call.request);
    auto const reason = checked_reason(body, reason_field("reason", true));
    auto const final_index
        = body.integer(index_field("final_index", false, "Indexul final trebuie să fie un număr, 0 sau mai mare."));
    std::optional<std::int64_t> year, month;
    // Year and month are read only with a final index, so only then do they count as required.
    if (final_index) {
        year = body.integer(YEAR);
        month = body.integer(MONTH);
    }
    bool const confirm_jump = body.boolean(CONFIRM_JUMP);
    body.finish();
    auto const now = now_text(context);
    if (final_index) {
        ReadingInput const input { .period = { static_cast<int>(*year), static_cast<int>(*month) },
            .index = *final_index,
            .confirm_jump = confirm_jump };
        // The final reading is saved before the meter is marked inactive.
        save_reading(call.db, call.tenant.tenant_id, meter, input, "Scos din uz: " + *reason, call.user.id, now);
    }
    call.db
        .prepare("UPDATE meters SET is_active = 0, deactivation_reason = ?, deactivated_at = ?, final_index = ?, "
                 "updated_at = ? WHERE id = ?")
        .bind_all({ *reason, now.substr(0, 10), final_index ? db::Value(*final_index) : db::Value(), now, meter.id })
        .run();
    transaction.commit();
    response.json(200, { { "data", meter_answer(call, meter.id) } });
}

struct ReadingBody {
    ReadingInput input;
    std::optional<std::string> reason;
};

// The index (or consumption) with the reset fields, shared by a new reading and a correction.
void read_value_fields(BodyReader& body, ReadingInput& input, bool consumption_allowed)
{
    auto const index_spec = index_field("index_value", false, "Scrie un index valid (număr, cel puțin 0).");
    input.index = body.integer(index_spec);
    // Consumption is read only when index_value is absent from the body, so if both are sent the
    // index wins.
    if (consumption_allowed && !body.sent("index_value"))
        input.consumption
            = body.integer(index_field("consumption", false, "Scrie un consum valid (număr, cel puțin 0)."));
    if (!input.index && !input.consumption && !body.errors().has("index_value") && !body.errors().has("consumption"))
        body.errors().add("index_value", "Scrie indexul citit (sau consumul lunii).");
    input.reset = body.boolean(RESET);
    if (input.reset) {
        input.reset_reason = body.text(RESET_REASON);
        if (!input.reset_reason || input.reset_reason->size() < 3)
            body.errors().add("reset_reason", "La „Contor resetat” scrie motivul (cel puțin 3 caractere).");
        input.reset_start = body.integer(RESET_INITIAL_INDEX).value_or(0);
    }
    input.confirm_jump = body.boolean(CONFIRM_JUMP);
}

void post_reading(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const meter = owned_meter(call);
    BodyReader body(call.request);
    ReadingInput input;
    auto const year = body.integer(YEAR);
    auto const month = body.integer(MONTH);
    // Consumption is allowed here, unlike in correct_reading.
    read_value_fields(body, input, true);
    auto const reason = body.text(reason_field("reason", false));
    body.finish();
    input.period = { static_cast<int>(*year), static_cast<int>(*month) };
    auto const saved
        = save_reading(call.db, call.tenant.tenant_id, meter, input, reason, call.user.id, now_text(context));
    transaction.commit();
    // 201 when save_reading reports a new row, 200 when it updated an existing one; warnings go
    // back unchanged.
    response.json(saved.created ? 201 : 200,
        { { "data", reading_json(*find_reading(call.db, call.tenant.tenant_id, saved.reading_id)) },
            { "warnings", saved.warnings } });
}

void list_readings(TenantRequest& call, Response& response)
{
    auto const meter = owned_meter(call);
    http::ValidationErrors errors;
    auto const year = validation::query_year(call.request, errors);
    auto const month = validation::query_month(call.request, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const page = http::page_request(call.request);
    auto readings = meter_readings(call.db, meter.id);
    // The order meter_readings returns is reversed, then filtered by the optional year and month
    // in memory before paging.
    std::ranges::reverse(readings);
    std::erase_if(readings, [&](Reading const& reading) {
        return (year && reading.period.year != *year) || (month && reading.period.month != *month);
    });
    Json rows = Json::array();
    auto const total = static_cast<std::int64_t>(readings.size());
    for (auto i = page.offset(); i < std::min(page.offset() + page.per_page, total); ++i)
        rows.push_back(reading_json(readings[static_cast<std::size_t>(i)]));
    response.json_text(200, http::paged_answer(rows.dump(), static_cast<std::int64_t>(rows.size()), page, total));
}

void list_changes(TenantRequest& call, Response& response)
{
    auto const meter = owned_meter(call);
    // Newest change first, by id. The author name comes from a LEFT JOIN, so a change by a user
    // with no user row still lists, with a null name.
    auto stmt = call.db.prepare(
        "SELECT c.id, c.reading_id, c.period_year, c.period_month, c.action, c.old_index, c.old_consumption, "
        "c.new_index, c.reason, c.changed_by, u.name, c.changed_at FROM meter_reading_changes c "
        "LEFT JOIN users u ON u.id = c.changed_by WHERE c.meter_id = ? ORDER BY c.id DESC");
    stmt.bind(1, meter.id);
    Json rows = Json::array();
    while (stmt.step()) {
        rows.push_back({ { "id", stmt.int64(0) }, { "reading_id", stmt.int64(1) }, { "year", stmt.int64(2) },
            { "month", stmt.int64(3) }, { "action", stmt.text(4) },
            { "old_index", money::Quantity::from_units(stmt.int64(5)).to_json() },
            { "old_consumption", money::Quantity::from_units(stmt.int64(6)).to_json() },
            { "new_index", stmt.is_null(7) ? Json() : money::Quantity::from_units(stmt.int64(7)).to_json() },
            { "reason", stmt.text(8) }, { "changed_by", stmt.is_null(9) ? Json() : Json(stmt.int64(9)) },
            { "changed_by_name", stmt.is_null(10) ? Json() : Json(stmt.text(10)) }, { "changed_at", stmt.text(11) } });
    }
    response.json(200, { { "data", rows } });
}

Reading owned_reading(TenantRequest& call)
{
    auto const id = call.request.path_id("id");
    auto reading = id ? find_reading(call.db, call.tenant.tenant_id, *id) : std::nullopt;
    if (!reading)
        throw ApiError::not_found();
    return std::move(*reading);
}

void correct_reading(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const reading = owned_reading(call);
    // The reading was found within the tenant, so its meter is looked up in the same tenant and
    // dereferenced directly.
    auto const meter = *find_meter(call.db, call.tenant.tenant_id, reading.meter_id);
    BodyReader body(call.request);
    ReadingInput input;
    read_value_fields(body, input, false);
    auto reason = body.text(reason_field("reason", true));
    if (reason && reason->size() < 3)
        body.errors().add("reason", "Motivul corecției este obligatoriu (cel puțin 3 caractere).");
    body.finish();
    // A correction keeps the reading's period and source, so save_reading works on the same month.
    input.period = reading.period;
    input.source = reading.source;
    auto const saved
        = save_reading(call.db, call.tenant.tenant_id, meter, input, reason, call.user.id, now_text(context));
    transaction.commit();
    response.json(200,
        { { "data", reading_json(*find_reading(call.db, call.tenant.tenant_id, saved.reading_id)) },
            { "warnings", saved.warnings } });
}

void remove_reading(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const reading = owned_reading(call);
    BodyReader body(call.request);
    auto const reason = body.text(reason_field("reason", false));
    // The spec leaves reason optional, so this one check rejects both a missing reason and one
    // that is too short.
    if (!reason || reason->size() < 3)
        body.errors().add("reason", "Motivul ștergerii este obligatoriu (cel puțin 3 caractere).");
    body.finish();
    delete_reading(call.db, call.tenant.tenant_id, reading, *reason, call.user.id, now_text(context));
    transaction.commit();
    // The answer carries only the removed reading's id.
    response.json(200, { { "data", { { "id", reading.id } } } });
}

}

void register_meter_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // The fixed paths come before "{id}", which would take them otherwise.
    register_grid_routes(registry, context);
    // Read routes use TenantHandler. Writing routes need MANAGE and go through with_context, which
    // hands the handlers the service context for the clock.
    registry.declare({ "GET", "/api/v1/meters", MODULE, Access::read(), TenantHandler(list_meters) });
    registry.declare(
        { "POST", "/api/v1/meters", MODULE, Access::permission(MANAGE), with_context(context, create_meter) });
    registry.declare({ "GET", "/api/v1/meters/{id}", MODULE, Access::read(), TenantHandler(show_meter) });
    registry.declare(
        { "PUT", "/api/v1/meters/{id}", MODULE, Access::permission(MANAGE), with_context(context, update_meter) });
    registry.declare({ "POST", "/api/v1/meters/{id}/replace", MODULE, Access::permission(MANAGE),
        with_context(context, replace_meter) });
    registry.declare({ "POST", "/api/v1/meters/{id}/deactivate", MODULE, Access::permission(MANAGE),
        with_context(context, deactivate_meter) });
    registry.declare({ "GET", "/api/v1/meters/{id}/readings", MODULE, Access::read(), TenantHandler(list_readings) });
    registry.declare({ "POST", "/api/v1/meters/{id}/readings", MODULE, Access::permission(MANAGE),
        with_context(context, post_reading) });
    registry.declare(
        { "GET", "/api/v1/meters/{id}/reading-changes", MODULE, Access::read(), TenantHandler(list_changes) });
    registry.declare(
        { "PUT", "/api/v1/readings/{id}", MODULE, Access::permission(MANAGE), with_context(context, correct_reading) });
    registry.declare({ "DELETE", "/api/v1/readings/{id}", MODULE, Access::permission(MANAGE),
        with_context(context, remove_reading) });
    // Convention routes are registered last, after every meter path.
    register_convention_routes(registry, context);
}

}
