/*
 * Declares the HTTP routes for monthly person declarations and for the import log. There is one
 * route for a single unit and one bulk route for many units, and both funnel into
 * record_declaration inside one transaction. Each handler first reads and validates the body with
 * BodyReader, calls finish(), and only then touches the database. Unit routes check that the
 * apartment is active and belongs to the calling tenant. The import routes only log and list
 * import summaries; they record no declarations themselves.
 */
#include "declarations/DeclarationRoutes.h"

#include "declarations/PersonDeclarations.h"
#include "http/ApiError.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/FieldValidation.h"

namespace treplinor::declarations {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

// The register edits one unit's persons; the declarations screen edits many at once.
constexpr char const* REGISTER_MODULE = "apartamente";
constexpr char const* MODULE = "declarare-persoane";
// Upper bound on the items in one bulk request; larger arrays are rejected before any item is
// processed.
constexpr std::size_t BULK_LIMIT = 50;

// The same message is used for a missing and an out-of-range count, and it is reused as the
// per-item error in bulk results.
std::string const PERSONS_COUNT_RANGE = "Numărul de persoane trebuie să fie un întreg între 0 și 50.";
FieldSpec const PERSONS_COUNT { .name = "persons_count",
    .type = FieldType::Integer,
    .required = true,
    .min = 0,
    .max = 50,
    .required_message = PERSONS_COUNT_RANGE,
    .invalid_message = PERSONS_COUNT_RANGE };
// Year and month are optional at field level; read_period adds the "required" error itself when a
// route needs them.
FieldSpec const YEAR { .name = "year",
    .type = FieldType::Integer,
    .min = 2000,
    .max = 2100,
    .invalid_message = "Anul trebuie să fie între 2000 și 2100." };
FieldSpec const MONTH { .name = "month",
    .type = FieldType::Integer,
    .min = 1,
    .max = 12,
    .invalid_message = "Luna trebuie să fie între 1 și 12." };

// Produces an ISO UTC timestamp. read_period takes characters 0–3 as the year and 5–6 as the
// month, so "2025-03-…" gives 2025 and 3.
std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

struct Period {
    int year = 0;
    int month = 0;
};

// The month named in the body; the current one when the body names none.
Period read_period(BodyReader& body, std::string const& now, bool required)
{
    auto const year = body.integer(YEAR);
    auto const month = body.integer(MONTH);
    // A missing-field error is added only when the field has no error yet, so an out-of-range
    // value is not reported twice.
    if (required && !year && !body.errors().has("year"))
        body.errors().add("year", "Alege anul.");
    if (required && !month && !body.errors().has("month"))
        body.errors().add("month", "Alege luna.");
    // The current year or month is still substituted when a required field is missing. The error
    // recorded above is what stops the request at finish().
    return { year ? static_cast<int>(*year) : std::stoi(now.substr(0, 4)),
        month ? static_cast<int>(*month) : std::stoi(now.substr(5, 2)) };
}

// Only an active apartment of this tenant counts, so another tenant's id looks the same as a
// missing one.
bool apartment_of_tenant(TenantRequest& call, std::int64_t id)
{
    return call.db
        .query_int(
            "SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ? AND is_active = 1", { id, call.tenant.tenant_id })
        .has_value();
}

std::int64_t active_apartment(TenantRequest& call)
{
    auto const id = call.request.path_id("id");
    // A missing or non-matching path id ends the request with 404 before the body is read.
    if (!id || !apartment_of_tenant(call, *id))
        throw ApiError::not_found();
    return *id;
}

void declare_one(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const id = active_apartment(call);
    auto const now = now_text(context);
    BodyReader body(call.request);
    auto const count = body.integer(PERSONS_COUNT);
    auto const period = read_period(body, now, false);
    // Validation ends before the transaction opens, so a bad body never starts a write.
    body.finish();
    // The history insert, the register update and the persons parameter are committed together,
    // only after all three succeed.
    db::Transaction transaction(call.db);
    record_declaration(call.db,
        { .tenant_id = call.tenant.tenant_id,
            .apartment_id = id,
            .persons_count = *count,
            .year = period.year,
            .month = period.month,
            .declared_by = call.user.id },
        now);
    transaction.commit();
    response.json(201,
        { { "data",
            { { "apartment_id", id }, { "persons_count", *count }, { "year", period.year },
                { "month", period.month } } } });
}

// Each item stands alone: a bad one is reported in its result and the others are still recorded.
void declare_many(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const now = now_text(context);
    BodyReader body(call.request);
    auto const period = read_period(body, now, true);
    // A body without "items" is treated as a null value, which fails the array check below.
    auto const& items = body.body().contains("items") ? body.body()["items"] : Json();
    if (!items.is_array() || items.empty())
        body.errors().add("items", "Trimite cel puțin o declarație.");
    else if (items.size() > BULK_LIMIT)
        body.errors().add("items", "Cel mult 50 de declarații într-o cerere.");
    body.finish();

    Json results = Json::array();
    // All successful items share one transaction and one commit. The status is 200 even if every
    // item failed, and the failures are reported in "results".
    db::Transaction transaction(call.db);
    for (auto const& item : items) {
        // A missing or non-integer apartment_id becomes 0, which never matches a row and is echoed
        // as null in the result.
        auto const apartment
            = item.is_object() && item.contains("apartment_id") && item["apartment_id"].is_number_integer()
            ? item["apartment_id"].get<std::int64_t>()
            : std::int64_t { 0 };
        Json result = { { "apartment_id", apartment != 0 ? Json(apartment) : Json(nullptr) } };
        http::ValidationErrors errors;
        // Each item gets its own error list, so one item's bad count does not mark the others.
        auto const count = validation::coerce_field(
            PERSONS_COUNT, item.is_object() && item.contains("persons_count") ? item["persons_count"] : Json(), errors);
        // The apartment check comes first. An item with both an unknown apartment and a bad count
        // reports only the apartment.
        if (apartment == 0 || !apartment_of_tenant(call, apartment)) {
            result["ok"] = false;
            result["error"] = "Apartamentul nu a fost găsit.";
        } else if (!errors.empty()) {
            result["ok"] = false;
            result["error"] = PERSONS_COUNT_RANGE;
        } else {
            record_declaration(call.db,
                { .tenant_id = call.tenant.tenant_id,
                    .apartment_id = apartment,
                    .persons_count = std::get<std::int64_t>(count),
                    .year = period.year,
                    .month = period.month,
                    .declared_by = call.user.id },
                now);
            result["ok"] = true;
            result["error"] = nullptr;
        }
        results.push_back(result);
    }
    transaction.commit();
    response.json(200, { { "data", { { "results", results } } } });
}

void unit_history(TenantRequest& call, Response& response)
{
    auto const id = active_apartment(call);
    // COALESCE sorts declarations without a year or month after dated ones. The LEFT JOIN keeps
    // rows whose declaring user is absent and returns a null name for them.
    auto rows = call.db.prepare("SELECT d.id, d.persons_count, d.year, d.month, d.created_at, u.name FROM "
                                "person_declarations d LEFT JOIN users u ON u.id = d.declared_by WHERE d.tenant_id = ? "
                                "AND d.apartment_id = ? ORDER BY COALESCE(d.year, 0) DESC, COALESCE(d.month, 0) DESC, "
                                "d.id DESC");
    rows.bind_all({ call.tenant.tenant_id, id });
    Json list = Json::array();
    auto nullable_int = [&rows](int column) { return rows.is_null(column) ? Json(nullptr) : Json(rows.int64(column)); };
    while (rows.step())
        list.push_back({ { "id", rows.int64(0) }, { "persons_count", rows.int64(1) }, { "year", nullable_int(2) },
            { "month", nullable_int(3) }, { "created_at", rows.text(4) },
            { "declared_by", rows.is_null(5) ? Json(nullptr) : Json(rows.text(5)) } });
    response.json(200, { { "data", list } });
}

// The place the numbers came from. The "ocr-…" values can be logged here even though the
// recognition route itself always refuses.
FieldSpec const SOURCE { .name = "source",
    .type = FieldType::Choice,
    .required = true,
    .choices = { "xlsx", "csv", "pdf", "ocr-pdf", "ocr-images" } };
FieldSpec const FILE_NAME { .name = "file_name", .required = true, .max_length = 150 };
// Each count defaults to 0 and must lie in 0–100000. The order matters because record_import binds
// counts[0..3] to rows, applied, failed and residents_added in this order.
FieldSpec const COUNT_FIELDS[] {
    { .name = "rows", .type = FieldType::Integer, .min = 0, .max = 100000, .default_value = 0 },
    { .name = "applied", .type = FieldType::Integer, .min = 0, .max = 100000, .default_value = 0 },
    { .name = "failed", .type = FieldType::Integer, .min = 0, .max = 100000, .default_value = 0 },
    { .name = "residents_added", .type = FieldType::Integer, .min = 0, .max = 100000, .default_value = 0 },
};

void record_import(TenantRequest& call, Response& response, app::ServiceContext& context)
{
    auto const now = now_text(context);
    BodyReader body(call.request);
    auto const source = body.text(SOURCE);
    auto const file_name = body.text(FILE_NAME);
    auto const period = read_period(body, now, true);
    std::vector<db::Value> counts;
    for (auto const& field : COUNT_FIELDS)
        counts.push_back(body.read(field));
    body.finish();
    // Only the summary row is stored; the individual declarations are expected to have been sent
    // through the bulk route.
    call.db
        .prepare("INSERT INTO person_import_history (tenant_id, source, file_name, year, month, rows, applied, failed, "
                 "residents_added, imported_by, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, *source, *file_name, std::int64_t { period.year },
            std::int64_t { period.month }, counts[0], counts[1], counts[2], counts[3], call.user.id, now })
        .run();
    response.json(201, { { "data", { { "id", call.db.last_insert_id() } } } });
}

void import_history(TenantRequest& call, Response& response)
{
    // Newest first by id, capped at 200 rows. year and month are read as integers because
    // record_import always stores both.
    auto rows = call.db.prepare("SELECT id, source, file_name, year, month, rows, applied, failed, residents_added, "
                                "created_at FROM person_import_history WHERE tenant_id = ? ORDER BY id DESC LIMIT 200");
    rows.bind_all({ call.tenant.tenant_id });
    Json list = Json::array();
    while (rows.step()) {
        list.push_back({ { "id", rows.int64(0) }, { "source", rows.text(1) }, { "file_name", rows.text(2) },
            { "year", rows.int64(3) }, { "month", rows.int64(4) }, { "rows", rows.int64(5) },
            { "applied", rows.int64(6) }, { "failed", rows.int64(7) }, { "residents_added", rows.int64(8) },
            { "created_at", rows.text(9) } });
    }
    response.json(200, { { "data", list } });
}

// The local service has no text recognition; the screen offers typing the numbers instead.
void recognition_unavailable(TenantRequest&, Response&)
{
    // Always fails as a validation error on "file", so the screen shows the message next to the
    // upload field.
    throw ApiError::validation("file",
        "Citirea documentelor scanate nu este disponibilă pe serviciul local. Completează numărul de persoane "
        "manual sau încarcă un fișier Excel, CSV ori un PDF cu text.");
}

}

void register_declaration_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    // Wraps a handler that needs the service context. The context is captured by reference, so it
    // must outlive the registry's handlers.
    auto bound = [&context](void (*action)(TenantRequest&, Response&, app::ServiceContext&)) {
        return tenancy::TenantHandler(
            [&context, action](TenantRequest& call, Response& response) { action(call, response, context); });
    };
    std::string const base = "/api/v1/apartments";
    // The per-unit routes belong to the register module, while the bulk, history and recognition
    // routes belong to the declarations module, so access is checked per module.
    registry.declare(
        { "POST", base + "/{id}/person-declaration", REGISTER_MODULE, Access::write(), bound(declare_one) });
    registry.declare({ "GET", base + "/{id}/person-declarations", REGISTER_MODULE, Access::read(),
        tenancy::TenantHandler(unit_history) });
    registry.declare({ "POST", base + "/person-declaration/bulk", MODULE, Access::write(), bound(declare_many) });
    registry.declare({ "GET", base + "/person-declaration/history", MODULE, Access::read(),
        tenancy::TenantHandler(import_history) });
    registry.declare({ "POST", base + "/person-declaration/history", MODULE, Access::write(), bound(record_import) });
    registry.declare({ "POST", base + "/person-declaration/ocr", MODULE, Access::write(),
        tenancy::TenantHandler(recognition_unavailable) });
}

}
