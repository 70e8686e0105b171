/*
 * Serves the HTTP routes for consumption conventions, which are per-apartment rules that give a
 * utility quantity for a range of months. The routes cover listing, previewing, bulk creation,
 * editing, ending and deleting conventions, plus read-only views of what each apartment is billed
 * for a month. Listing builds one ConventionContext per request, and convention_json draws on it
 * for labels, consumption books and person counts, so repeated rows don't query again. Each write
 * route opens a transaction and reads the body with BodyReader, calling finish before it checks
 * that the affected billing months are open. It then looks for overlapping conventions with
 * conflict_of, writes, and commits.
 */
#include "meters/ConventionRoutes.h"

#include "billing/ClosedMonths.h"
#include "distribution/Areas.h"
#include "http/ApiError.h"
#include "meters/Conventions.h"
#include "money/Scaled.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/QueryValues.h"

#include <algorithm>
#include <charconv>

namespace treplinor::meters {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

// Module key passed with every route declared in register_convention_routes.
constexpr char const* MODULE = "consumuri";
// Permission that every writing route requires (preview, bulk, edit, end, delete); the plain read
// routes use Access::read instead.
constexpr char const* CONFIGURE = "billing.configure";

// ISO UTC text of the service clock. It is stored as created_at/updated_at, and current_month
// derives the reference month from it, so one request sees one clock.
std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }
Period current_month(app::ServiceContext const& context) { return period_of(now_text(context)); }

// Turns raw integer units into the JSON form of money::Quantity; the optional helpers below give
// JSON null when the value is absent.
Json quantity(std::int64_t units) { return money::Quantity::from_units(units).to_json(); }
Json optional_quantity(std::optional<std::int64_t> const& units) { return units ? quantity(*units) : Json(nullptr); }
Json optional_text(std::optional<std::string> const& text) { return text ? Json(*text) : Json(nullptr); }

// One apartment row as loaded by apartment_labels: the ids drive ordering and building averages,
// and the texts are shown on screen.
struct ApartmentLabel {
    std::int64_t id = 0, building_id = 0, staircase_id = 0;
    std::string number {}, building {}, staircase {};
    bool is_active = true;
};

// Reads the leading decimal digits of an apartment number, so "12B" orders as 12. When no digit is
// parsed ("B1", empty text), it returns INT64_MAX so such numbers sort after every numeric one.
std::int64_t leading_number(std::string const& number)
{
    std::int64_t value = 0;
    auto const [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end != number.data() ? value : INT64_MAX;
}

// Sort key: building, staircase, numeric prefix, full text, then id. For "10A", "2" and "10" in
// one staircase, this gives 2, 10, 10A. The id at the end makes the order total, which
// preview_rows relies on when it removes duplicates.
auto apartment_order(ApartmentLabel const& apartment)
{
    return std::tuple(apartment.building_id, apartment.staircase_id, leading_number(apartment.number), apartment.number,
        apartment.id);
}

// Loads every apartment of the tenant, inactive ones included, keyed by id. The inner joins drop
// apartments whose building or staircase row is absent.
std::map<std::int64_t, ApartmentLabel> apartment_labels(db::Connection& db, std::int64_t tenant_id)
{
    auto stmt = db.prepare("SELECT a.id, a.building_id, a.staircase_id, a.number, b.name, s.name, a.is_active "
                           "FROM apartments a JOIN buildings b ON b.id = a.building_id "
                           "JOIN staircases s ON s.id = a.staircase_id WHERE a.tenant_id = ?");
    stmt.bind(1, tenant_id);
    std::map<std::int64_t, ApartmentLabel> labels;
    while (stmt.step())
        labels[stmt.int64(0)] = { stmt.int64(0), stmt.int64(1), stmt.int64(2), stmt.text(3), stmt.text(4), stmt.text(5),
            stmt.int64(6) != 0 };
    return labels;
}

std::string short_label(std::map<std::int64_t, ApartmentLabel> const& labels, std::int64_t id)
{
    auto const found = labels.find(id);
    // Falls back to the raw id when the apartment is not in the map, so a label is always
    // produced.
    return "Ap. " + (found == labels.end() ? std::to_string(id) : found->second.number);
}

struct UtilityName {
    std::string name {}, unit {};
};

// Maps each utility type of the tenant to its name and unit. A unit that is NULL, empty or only
// blanks becomes 'mc' through TRIM, NULLIF and COALESCE.
std::map<std::int64_t, UtilityName> utility_names(db::Connection& db, std::int64_t tenant_id)
{
    auto stmt = db.prepare("SELECT id, name, COALESCE(NULLIF(TRIM(unit), ''), 'mc') FROM utility_types "
                           "WHERE tenant_id = ?");
    stmt.bind(1, tenant_id);
    std::map<std::int64_t, UtilityName> names;
    while (stmt.step())
        names[stmt.int64(0)] = { stmt.text(1), stmt.text(2) };
    return names;
}

// Display label for a rule type. Every value other than per_person and average, including "fixed"
// and "copy_previous", gets the fixed-quantity label.
std::string rule_label(std::string const& rule_type)
{
    if (rule_type == "per_person")
        return "Pe persoană";
    if (rule_type == "average")
        return "Media lunilor";
    return "Cantitate fixă";
}

// Classifies a convention against the current month. With today at month M, a convention ending at
// M-1 is "ended", one starting at M+1 is "scheduled", and one covering M or open-ended from M or
// earlier is "active".
std::string status_of(Convention const& convention, Period today)
{
    if (auto const last = convention.last_month(); last && *last < today)
        return "ended";
    if (today < convention.first_month())
        return "scheduled";
    return "active";
}

// What the screens need to show a convention, computed once per request.
struct ConventionContext {
    // Every apartment label of the tenant, loaded once so each row can find its apartment without
    // a query.
    std::map<std::int64_t, ApartmentLabel> apartments;
    std::map<std::int64_t, UtilityName> utilities;
    Period today;
    // One ConsumptionBook per utility, built the first time an average convention of that utility
    // is shown and reused for later rows.
    std::map<std::int64_t, ConsumptionBook> books;
    // Person counts at today. It stays empty until the first per_person convention asks for it,
    // then it is loaded once.
    std::optional<std::map<std::int64_t, std::int64_t>> persons;

    // Labels and utility names are loaded eagerly; books and person counts are filled only when
    // reference_quantity needs them.
    ConventionContext(db::Connection& db, std::int64_t tenant_id, Period month)
        : apartments(apartment_labels(db, tenant_id))
        , utilities(utility_names(db, tenant_id))
        , today(month)
    { }

    // Quantity the convention gives for today. Only average rules look up or build a book, and
    // only per_person rules load persons. Every other rule gets the static empty book and map, so
    // convention_quantity always receives valid references. The statics are const and are never
    // changed.
    std::int64_t reference_quantity(db::Connection& db, std::int64_t tenant_id, Convention const& convention)
    {
        static ConsumptionBook const no_readings;
        auto book = books.end();
        if (convention.rule_type == "average") {
            book = books.find(convention.utility_type_id);
            if (book == books.end())
                book = books.try_emplace(convention.utility_type_id, db, tenant_id, convention.utility_type_id, today)
                           .first;
        }
        if (!persons && convention.rule_type == "per_person")
            persons = persons_at(db, tenant_id, today);
        static std::map<std::int64_t, std::int64_t> const none;
        return convention_quantity(
            convention, book == books.end() ? no_readings : book->second, persons ? *persons : none, today);
    }
};

// Builds the full JSON of one convention. The apartment is null when its label is missing, and the
// utility name and unit default to "" and "mc". is_auto is always false with a null auto_source.
// reference_quantity is computed at context.today through the shared context caches.
Json convention_json(
    db::Connection& db, std::int64_t tenant_id, ConventionContext& context, Convention const& convention)
{
    auto const apartment = context.apartments.find(convention.apartment_id);
    Json apartment_json = nullptr;
    if (apartment != context.apartments.end()) {
        auto const& a = apartment->second;
        apartment_json = { { "id", a.id }, { "number", a.number },
            { "building", { { "id", a.building_id }, { "name", a.building } } },
            { "staircase", { { "id", a.staircase_id }, { "name", a.staircase } } } };
    }
    auto const utility = context.utilities.find(convention.utility_type_id);
    Json utility_json = { { "id", convention.utility_type_id },
        { "name", utility == context.utilities.end() ? "" : utility->second.name },
        { "unit", utility == context.utilities.end() ? "mc" : utility->second.unit } };
    return { { "id", convention.id }, { "apartment_id", convention.apartment_id }, { "apartment", apartment_json },
        { "utility_type_id", convention.utility_type_id }, { "utility_type", utility_json },
        { "rule_type", convention.rule_type }, { "rule_label", rule_label(convention.rule_type) },
        { "monthly_value", optional_quantity(convention.monthly_value) },
        { "per_person_value", optional_quantity(convention.per_person_value) },
        { "average_months", convention.average_months ? Json(*convention.average_months) : Json(nullptr) },
        { "is_auto", false }, { "auto_source", nullptr }, { "reference_month", context.today.text() },
        { "reference_quantity", quantity(context.reference_quantity(db, tenant_id, convention)) },
        { "valid_from", convention.valid_from }, { "valid_until", optional_text(convention.valid_until) },
        { "status", status_of(convention, context.today) }, { "reason", convention.reason },
        { "approved_by", optional_text(convention.approved_by) },
        { "approved_at", optional_text(convention.approved_at) },
        { "created_by_name", optional_text(convention.created_by_name) } };
}

// filter is taken by value so a caller can preset apartment_id. The query's apartment_id is read
// only when none is preset, so a path id wins over the query. An empty status or "all" shows every
// row; any other value must be one of the three states.
void answer_list(TenantRequest& call, Response& response, app::ServiceContext const& context, ConventionFilter filter)
{
    http::ValidationErrors errors;
    auto const& request = call.request;
    if (!filter.apartment_id)
        filter.apartment_id
            = validation::query_integer(request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    filter.utility_type_id
        = validation::query_integer(request, "utility_type_id", 1, INT64_MAX, "Utilitatea nu este validă.", errors);
    auto const status = request.query_value("status").value_or("");
    if (!status.empty() && status != "active" && status != "scheduled" && status != "ended" && status != "all")
        errors.add("status", "Starea aleasă nu este permisă.");
    if (!errors.empty())
        throw ApiError::validation(errors);
    ConventionContext shown(call.db, call.tenant.tenant_id, current_month(context));
    auto conventions = load_conventions(call.db, call.tenant.tenant_id, filter);
    // Stable sort keeps the load order among conventions of the same apartment. The status filter
    // runs after sorting, in memory, so filtering does not change the relative order.
    std::ranges::stable_sort(conventions, [&](Convention const& left, Convention const& right) {
        auto const order = [&](std::int64_t id) {
            auto const found = shown.apartments.find(id);
            // Apartments missing from the labels sort after all known ones, among themselves by
            // id.
            return found == shown.apartments.end() ? std::tuple(INT64_MAX, INT64_MAX, INT64_MAX, std::string(), id)
                                                   : apartment_order(found->second);
        };
        return order(left.apartment_id) < order(right.apartment_id);
    });
    Json rows = Json::array();
    for (auto const& convention : conventions)
        if (status.empty() || status == "all" || status_of(convention, shown.today) == status)
            rows.push_back(convention_json(call.db, call.tenant.tenant_id, shown, convention));
    response.json(200, { { "data", rows } });
}

// Lists every convention of the tenant, with only the query filters applied.
void list_all(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    answer_list(call, response, context, {});
}

void list_for_apartment(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = call.request.path_id("id");
    // A missing id and an id of an apartment outside the tenant both answer not found.
    if (!id || !distribution::all_owned(call.db, "apartments", call.tenant.tenant_id, { *id }))
        throw ApiError::not_found();
    answer_list(call, response, context, { .apartment_id = *id });
}

FieldSpec const UTILITY {
    .name = "utility_type_id", .type = FieldType::Reference, .required = true, .required_message = "Alege utilitatea."
};
// Read as raw text in read_bulk and turned into ids by distribution::parse_id_list.
FieldSpec const APARTMENTS { .name = "apartment_ids", .type = FieldType::IdList, .required = true };
// copy_previous is accepted here but is never stored as such; bulk_create saves it as a fixed
// quantity.
FieldSpec const RULE { .name = "rule_type",
    .type = FieldType::Choice,
    .required = true,
    .choices = { "fixed", "per_person", "average", "copy_previous" },
    .required_message = "Alege regula convenției." };
// Month texts longer than 10 characters are rejected before month_field tries to parse them as a
// month.
FieldSpec const FROM_MONTH { .name = "from_month", .max_length = 10 };
FieldSpec const TO_MONTH { .name = "to_month", .max_length = 10 };

// A decimal from 0 to 999999.999 with three decimals, read through body.integer into integer
// units. The same message serves both missing and invalid values.
FieldSpec value_field(std::string name, bool required)
{
    return { .name = std::move(name),
        .type = FieldType::Decimal,
        .required = required,
        .min = 0,
        .max = "999999.999",
        .decimals = 3,
        .required_message = "Introdu un număr, 0 sau mai mare.",
        .invalid_message = "Introdu un număr, 0 sau mai mare." };
}
// Whole number of months from 1 to 24, required only when the rule is average.
FieldSpec average_field(bool required)
{
    return { .name = "average_months",
        .type = FieldType::Integer,
        .required = required,
        .min = 1,
        .max = 24,
        .required_message = "Între 1 și 24 de luni.",
        .invalid_message = "Între 1 și 24 de luni." };
}
FieldSpec const REASON { .name = "reason", .max_length = 500 };
FieldSpec const APPROVED_BY { .name = "approved_by", .max_length = 255 };
FieldSpec const APPROVED_AT { .name = "approved_at", .type = FieldType::Date };
FieldSpec const SKIP_CONFLICTS { .name = "skip_conflicts", .type = FieldType::Boolean };
FieldSpec const VALID_UNTIL { .name = "valid_until", .type = FieldType::Date };
FieldSpec const END_MONTH { .name = "end_month", .max_length = 10 };

// The reason is required and must be at least 3 in size(), which counts bytes of the text. The
// text is returned even when it fails, and the error is recorded in the body's error list.
std::optional<std::string> checked_reason(BodyReader& body)
{
    auto reason = body.text(REASON);
    if (!reason || reason->size() < 3)
        body.errors().add("reason", "Motivul e obligatoriu (cel puțin 3 caractere).");
    return reason;
}

// Missing text adds "choose the month" only when the field is required and holds no earlier error,
// such as one for its length. Text that parse_month rejects adds the format error. Both cases
// return nullopt.
std::optional<Period> month_field(BodyReader& body, FieldSpec const& field, bool required)
{
    auto const text = body.text(field);
    if (!text) {
        if (required && !body.errors().has(field.name))
            body.errors().add(field.name, "Alege luna.");
        return std::nullopt;
    }
    auto const month = parse_month(*text);
    if (!month)
        body.errors().add(field.name, "Luna trebuie să fie în formatul AAAA-LL.");
    return month;
}

// Bulk fields after validation. Missing fields keep zero or empty defaults, and only the value
// field that matches the rule is filled.
struct BulkBody {
    std::int64_t utility_type_id = 0;
    std::vector<std::int64_t> apartment_ids {};
    std::string rule_type {};
    Period from {};
    std::optional<Period> to {};
    std::optional<std::int64_t> monthly_value {}, per_person_value {}, average_months {};
};

// Reads every field and collects all errors rather than stopping at the first. The tenant
// ownership checks on the utility and the apartments run even when other fields already failed.
BulkBody read_bulk(BodyReader& body, TenantRequest& call)
{
    BulkBody bulk;
    auto const utility = body.integer(UTILITY);
    auto const ids = body.read(APARTMENTS);
    if (auto const* text = std::get_if<std::string>(&ids))
        bulk.apartment_ids = distribution::parse_id_list(*text);
    // An empty list gets its own error only when the field has no error already, so one field
    // never shows two messages.
    if (bulk.apartment_ids.empty() && !body.errors().has("apartment_ids"))
        body.errors().add("apartment_ids", "Alege cel puțin un apartament.");
    auto const rule = body.text(RULE);
    auto const from = month_field(body, FROM_MONTH, true);
    bulk.to = month_field(body, TO_MONTH, false);
    if (from && bulk.to && *bulk.to < *from)
        body.errors().add("to_month", "Luna de sfârșit e înaintea celei de început.");
    // Only the value that the rule uses is read. copy_previous reads none, since its quantity
    // comes from the previous month.
    if (rule == "fixed")
        bulk.monthly_value = body.integer(value_field("monthly_value", true));
    else if (rule == "per_person")
        bulk.per_person_value = body.integer(value_field("per_person_value", true));
    else if (rule == "average")
        bulk.average_months = body.integer(average_field(true));
    if (utility && !distribution::all_owned(call.db, "utility_types", call.tenant.tenant_id, { *utility }))
        body.errors().add("utility_type_id", "Utilitatea aleasă nu există.");
    if (!distribution::all_owned(call.db, "apartments", call.tenant.tenant_id, bulk.apartment_ids))
        body.errors().add("apartment_ids", "Apartamentele alese nu sunt ale asociației.");
    bulk.utility_type_id = utility.value_or(0);
    bulk.rule_type = rule.value_or("");
    bulk.from = from.value_or(Period {});
    return bulk;
}

// One apartment of a bulk preview, also reused by bulk_create to decide which rows to insert.
struct PreviewRow {
    std::int64_t apartment_id = 0;
    std::int64_t persons = 0; // ten-thousandths
    std::int64_t quantity = 0;
    // Text describing the first overlapping convention, or empty when none overlaps.
    std::optional<std::string> conflict {};
    bool has_reading = false;
    // Where a quantity came from, or why it may be zero.
    std::string note {};
};

// Returns a description of the first convention of the same apartment that overlaps first..last,
// where an absent last means no end. edit passes its own id as except_id so a convention never
// conflicts with itself. The text gives the rule label, the first month, and the end month or
// "nedefinit".
std::optional<std::string> conflict_of(std::vector<Convention> const& existing, std::int64_t apartment_id, Period first,
    std::optional<Period> last, std::int64_t except_id = 0)
{
    for (auto const& convention : existing) {
        if (convention.id == except_id || convention.apartment_id != apartment_id)
            continue;
        if (periods_overlap(first, last, convention.first_month(), convention.last_month())) {
            auto const until = convention.last_month();
            return "convenție " + rule_label(convention.rule_type) + " " + convention.first_month().text() + " – "
                + (until ? until->text() : std::string("nedefinit"));
        }
    }
    return std::nullopt;
}

// Computes what a bulk request would create, one row per distinct apartment. Conventions of the
// utility, the consumption book and person counts are all taken at the start month. The previous
// month's consumption is loaded only for copy_previous.
std::vector<PreviewRow> preview_rows(db::Connection& db, std::int64_t tenant_id, BulkBody const& bulk,
    std::map<std::int64_t, ApartmentLabel> const& apartments)
{
    // Loads every convention of the utility once, and conflict_of then filters them per apartment.
    auto const existing = load_conventions(db, tenant_id, { .utility_type_id = bulk.utility_type_id });
    auto const previous_month = bulk.from.plus(-1);
    ConsumptionBook const book(db, tenant_id, bulk.utility_type_id, bulk.from);
    auto const persons = persons_at(db, tenant_id, bulk.from);
    std::optional<std::map<std::int64_t, MonthConsumption>> previous;
    if (bulk.rule_type == "copy_previous")
        previous = month_consumption(db, tenant_id, bulk.utility_type_id, previous_month);

    std::vector<std::int64_t> ids = bulk.apartment_ids;
    // apartments.at requires every id to be among the tenant's labelled apartments. Because the
    // sort key ends with the id, equal ids end up next to each other, and std::unique can then
    // drop duplicates.
    std::ranges::sort(ids, {}, [&](std::int64_t id) { return apartment_order(apartments.at(id)); });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<PreviewRow> rows;
    for (auto const id : ids) {
        PreviewRow row { .apartment_id = id };
        auto const found = persons.find(id);
        row.persons = found == persons.end() ? 0 : found->second;
        row.has_reading = book.read(id, bulk.from).has_value();
        row.conflict = conflict_of(existing, id, bulk.from, bulk.to);
        // previous was loaded above under the same rule test, so dereferencing it is valid here.
        if (bulk.rule_type == "copy_previous") {
            auto const month = previous->find(id);
            using Source = MonthConsumption::Source;
            auto const source = month == previous->end() ? Source::Missing : month->second.source;
            // An apartment with no entry in the previous month copies 0, and its note says it had
            // no consumption.
            row.quantity = month == previous->end() ? 0 : month->second.quantity;
            row.note = source == Source::Reading ? "citire din " + previous_month.text()
                : source == Source::Convention   ? "convenție din " + previous_month.text()
                : source == Source::Average      ? "estimare din " + previous_month.text()
                                                 : "fără consum în " + previous_month.text();
        } else {
            // Builds a temporary convention from the bulk values so the quantity is computed by
            // the same convention_quantity used for stored conventions.
            Convention const rule { .apartment_id = id,
                .utility_type_id = bulk.utility_type_id,
                .rule_type = bulk.rule_type,
                .monthly_value = bulk.monthly_value,
                .per_person_value = bulk.per_person_value,
                .average_months = bulk.average_months };
            row.quantity = convention_quantity(rule, book, persons, bulk.from);
            // With no reading in any month before the start, the average rule has nothing to
            // average, so the note says so.
            if (bulk.rule_type == "average" && !book.average_before(id, bulk.from, 1))
                row.note = "fără citiri anterioare";
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Person counts are kept in ten-thousandths; Scaled<4> reads 25000 units as 2.5.
Json persons_json(std::int64_t ten_thousandths) { return money::Scaled<4>::from_units(ten_thousandths).to_json(); }

// Answers without writing: no transaction, no closed-month check and no reason needed. The totals
// count every row, conflicting ones included.
void preview(TenantRequest& call, Response& response)
{
    BodyReader body(call.request);
    auto const bulk = read_bulk(body, call);
    body.finish();
    auto const apartments = apartment_labels(call.db, call.tenant.tenant_id);
    auto const rows = preview_rows(call.db, call.tenant.tenant_id, bulk, apartments);
    Json items = Json::array();
    std::int64_t conflicts = 0, with_reading = 0, total = 0;
    for (auto const& row : rows) {
        conflicts += row.conflict ? 1 : 0;
        with_reading += row.has_reading ? 1 : 0;
        total += row.quantity;
        items.push_back({ { "apartment_id", row.apartment_id },
            { "apartment", short_label(apartments, row.apartment_id) }, { "persons", persons_json(row.persons) },
            { "quantity", quantity(row.quantity) }, { "conflict", optional_text(row.conflict) },
            { "has_reading", row.has_reading }, { "note", row.note } });
    }
    response.json(200,
        { { "data",
            { { "count", rows.size() }, { "conflicts", conflicts }, { "with_reading", with_reading },
                { "total_quantity", quantity(total) }, { "rows", items } } } });
}

// Converts an optional period into the optional year/month pair that billing::ensure_months_open
// takes as the end; nullopt stands for an open end.
std::optional<std::pair<int, int>> pair_of(std::optional<Period> const& period)
{
    return period ? std::optional(std::pair { period->year, period->month }) : std::nullopt;
}

// The transaction spans both the reads and the inserts. The preview rows are rebuilt inside it, so
// the stored quantities match what the preview computed. All months from the start to the end must
// be open before anything is written.
void bulk_create(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    BodyReader body(call.request);
    auto const bulk = read_bulk(body, call);
    auto const reason = checked_reason(body);
    auto const approved_by = body.read(APPROVED_BY);
    auto const approved_at = body.read(APPROVED_AT);
    bool const skip_conflicts = body.boolean(SKIP_CONFLICTS);
    body.finish();
    billing::ensure_months_open(call.db, call.tenant.tenant_id, bulk.from.year, bulk.from.month, pair_of(bulk.to));

    auto const apartments = apartment_labels(call.db, call.tenant.tenant_id);
    auto const rows = preview_rows(call.db, call.tenant.tenant_id, bulk, apartments);
    Json conflicts = Json::array();
    for (auto const& row : rows)
        if (row.conflict)
            conflicts.push_back({ { "apartment_id", row.apartment_id },
                { "apartment", short_label(apartments, row.apartment_id) }, { "conflict", *row.conflict } });
    // Any conflict rejects the whole request and lists the apartments, unless skip_conflicts is
    // set. In that case those rows are skipped and returned as "skipped".
    if (!conflicts.empty() && !skip_conflicts) {
        // The message uses the singular for one apartment and the plural otherwise.
        throw ApiError::conflict(std::to_string(conflicts.size())
            + (conflicts.size() == 1 ? " apartament are" : " apartamente au")
            + " deja o convenție pe aceeași utilitate în perioada aleasă.")
            .with_field("conflicts", conflicts);
    }

    auto const now = now_text(context);
    // A copy of the previous month is kept as the fixed quantity it gave.
    bool const copy = bulk.rule_type == "copy_previous";
    // Counts only the rows actually inserted.
    std::int64_t created = 0;
    for (auto const& row : rows) {
        if (row.conflict)
            continue;
        // valid_from is the first day of the start month, and valid_until is the last day of the
        // end month or NULL. For copy_previous, monthly_value holds the copied quantity;
        // per_person_value and average_months stay NULL because read_bulk filled neither.
        call.db
            .prepare("INSERT INTO consumption_conventions (tenant_id, apartment_id, utility_type_id, rule_type, "
                     "monthly_value, per_person_value, average_months, valid_from, valid_until, reason, approved_by, "
                     "approved_at, created_by, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)")
            .bind_all({ call.tenant.tenant_id, row.apartment_id, bulk.utility_type_id,
                copy ? std::string("fixed") : bulk.rule_type,
                copy ? db::Value(row.quantity) : (bulk.monthly_value ? db::Value(*bulk.monthly_value) : db::Value()),
                bulk.per_person_value ? db::Value(*bulk.per_person_value) : db::Value(),
                bulk.average_months ? db::Value(*bulk.average_months) : db::Value(), bulk.from.first_day(),
                bulk.to ? db::Value(bulk.to->last_day()) : db::Value(), *reason, approved_by, approved_at, call.user.id,
                now, now })
            .run();
        ++created;
    }
    transaction.commit();
    response.json(201, { { "data", { { "created", created }, { "skipped", conflicts } } } });
}

// Loads the path's convention within the tenant. A missing or unusable id and an id of another
// tenant all answer not found.
Convention owned_convention(TenantRequest& call)
{
    auto const id = call.request.path_id("id");
    auto found = id ? load_conventions(call.db, call.tenant.tenant_id, { .id = *id }) : std::vector<Convention> {};
    if (found.empty())
        throw ApiError::not_found();
    return std::move(found.front());
}

// Reloads the convention after the write so the answer shows what was stored. front() requires the
// id to exist, which holds for the convention that was just updated.
Json answer(TenantRequest& call, app::ServiceContext const& context, std::int64_t id)
{
    ConventionContext shown(call.db, call.tenant.tenant_id, current_month(context));
    return convention_json(
        call.db, call.tenant.tenant_id, shown, load_conventions(call.db, call.tenant.tenant_id, { .id = id }).front());
}

// Only the reason, approval fields, end, and the value of the convention's own rule can change;
// its rule, apartment, utility and start stay fixed. Fields that are not sent keep their stored
// values. A value sent for another rule is ignored.
void edit(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const convention = owned_convention(call);
    BodyReader body(call.request);
    auto const reason = checked_reason(body);
    // Approval fields count as changed only when sent, so an omitted field keeps its value while a
    // sent empty one goes through body.read.
    auto const approved_by = body.sent(APPROVED_BY.name)
        ? body.read(APPROVED_BY)
        : (convention.approved_by ? db::Value(*convention.approved_by) : db::Value());
    auto const approved_at = body.sent(APPROVED_AT.name)
        ? body.read(APPROVED_AT)
        : (convention.approved_at ? db::Value(*convention.approved_at) : db::Value());
    auto until = convention.last_month();
    // Sending valid_until with no date clears the end and makes the convention open-ended. A date
    // becomes the month that contains it.
    if (body.sent(VALID_UNTIL.name)) {
        auto const date = body.text(VALID_UNTIL);
        until = date ? std::optional(period_of(*date)) : std::nullopt;
        if (until && *until < convention.first_month())
            body.errors().add("valid_until", "Luna de sfârșit e înaintea celei de început.");
    }
    auto monthly = convention.monthly_value;
    auto per_person = convention.per_person_value;
    auto average = convention.average_months;
    if (convention.rule_type == "fixed" && body.sent("monthly_value"))
        monthly = body.integer(value_field("monthly_value", true));
    if (convention.rule_type == "per_person" && body.sent("per_person_value"))
        per_person = body.integer(value_field("per_person_value", true));
    if (convention.rule_type == "average" && body.sent("average_months")) {
        // The screen may send 5,6 months; it means 6.
        auto const months
            = money::decimal_from_json(body.body()["average_months"], 0, money::Rounding::HalfAwayFromZero);
        auto const* value = std::get_if<std::int64_t>(&months);
        if (!value || *value < 1 || *value > 24)
            body.errors().add("average_months", "Între 1 și 24 de luni.");
        else
            average = *value;
    }
    body.finish();
    auto const old_last = convention.last_month();
    // A new value applies to every month of the period, so each of them, old or new, must be open.
    std::optional<Period> last_affected;
    // When either the old or the new end is open, last_affected stays empty and the check runs
    // open-ended. Example: shortening the end from M+3 to M+1 checks every month from the start to
    // M+3.
    if (old_last && until)
        last_affected = std::max(*old_last, *until);
    billing::ensure_months_open(call.db, call.tenant.tenant_id, convention.first_month().year,
        convention.first_month().month, pair_of(last_affected));
    auto const others = load_conventions(call.db, call.tenant.tenant_id,
        { .apartment_id = convention.apartment_id, .utility_type_id = convention.utility_type_id });
    // Checks the apartment's other conventions of the same utility against the possibly moved end,
    // excluding this convention.
    if (auto const conflict
        = conflict_of(others, convention.apartment_id, convention.first_month(), until, convention.id)) {
        Json const item { { "apartment_id", convention.apartment_id },
            { "apartment", short_label(apartment_labels(call.db, call.tenant.tenant_id), convention.apartment_id) },
            { "conflict", *conflict } };
        throw ApiError::conflict("Apartamentul are deja o convenție pe aceeași utilitate în perioada aleasă.")
            .with_field("conflicts", Json::array({ item }));
    }
    call.db
        .prepare("UPDATE consumption_conventions SET reason = ?, approved_by = ?, approved_at = ?, valid_until = ?, "
                 "monthly_value = ?, per_person_value = ?, average_months = ?, updated_at = ? WHERE id = ?")
        .bind_all({ *reason, approved_by, approved_at, until ? db::Value(until->last_day()) : db::Value(),
            monthly ? db::Value(*monthly) : db::Value(), per_person ? db::Value(*per_person) : db::Value(),
            average ? db::Value(*average) : db::Value(), now_text(context), convention.id })
        .run();
    transaction.commit();
    response.json(200, { { "data", answer(call, context, convention.id) } });
}

// Ends a convention at end_month. The month must not be before the start and not after an end
// already set, so ending in the same month as the current end is accepted. The reason here is
// optional and is stored as end_reason.
void end_convention(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const convention = owned_convention(call);
    BodyReader body(call.request);
    auto const last = month_field(body, END_MONTH, true);
    auto const reason = body.text(REASON);
    if (last && *last < convention.first_month())
        body.errors().add("end_month", "Luna de sfârșit e înaintea celei de început.");
    if (last && convention.last_month() && *convention.last_month() < *last)
        body.errors().add("end_month", "Convenția se încheie deja în " + convention.last_month()->text() + ".");
    body.finish();
    // Only months after the new end lose coverage, so the check runs from the month after it to
    // the old end, or open-ended when there was none.
    auto const first_changed = last->plus(1);
    billing::ensure_months_open(
        call.db, call.tenant.tenant_id, first_changed.year, first_changed.month, pair_of(convention.last_month()));
    call.db.prepare("UPDATE consumption_conventions SET valid_until = ?, end_reason = ?, updated_at = ? WHERE id = ?")
        .bind_all({ last->last_day(), reason ? db::Value(*reason) : db::Value(), now_text(context), convention.id })
        .run();
    transaction.commit();
    response.json(200, { { "data", answer(call, context, convention.id) } });
}

// Deleting affects every month the convention covered, so all of them must be open, up to an open
// end when there is none.
void remove_convention(TenantRequest& call, Response& response)
{
    db::Transaction transaction(call.db);
    auto const convention = owned_convention(call);
    billing::ensure_months_open(call.db, call.tenant.tenant_id, convention.first_month().year,
        convention.first_month().month, pair_of(convention.last_month()));
    call.db.prepare("DELETE FROM consumption_conventions WHERE id = ?").bind(1, convention.id).run();
    transaction.commit();
    response.json(200, { { "data", { { "id", convention.id } } } });
}

// Reports one month of one utility, with the state of each apartment. A source other than reading
// or convention, including the automatic average, is reported here as "missing".
void effective(TenantRequest& call, Response& response)
{
    auto const& request = call.request;
    auto const [year, month] = validation::query_period(request);
    http::ValidationErrors errors;
    auto const utility
        = validation::query_integer(request, "utility_type_id", 1, INT64_MAX, "Utilitatea nu este validă.", errors);
    if (!utility && !errors.has("utility_type_id"))
        errors.add("utility_type_id", "Alege utilitatea.");
    if (!errors.empty())
        throw ApiError::validation(errors);
    // "only" narrows the answer to one state ("missing") or to a list of apartment ids.
    auto const only = request.query_value("only").value_or("");
    std::set<std::int64_t> only_ids;
    // "only" made of digits and commas is read as ids: wrapped in brackets it becomes a list such
    // as [3,7]. Any other text is compared with the state, so only=missing keeps the missing rows
    // and an unknown word keeps none.
    if (!only.empty() && only.find_first_not_of("0123456789,") == std::string::npos)
        for (auto const id : distribution::parse_id_list("[" + only + "]"))
            only_ids.insert(id);
    Json rows = Json::array();
    for (auto const& [apartment, value] :
        month_consumption(call.db, call.tenant.tenant_id, *utility, { year, month })) {
        using Source = MonthConsumption::Source;
        auto const state = value.source == Source::Reading ? "reading"
            : value.source == Source::Convention           ? "convention"
                                                           : "missing";
        if (!only_ids.empty() && !only_ids.contains(apartment))
            continue;
        if (only_ids.empty() && !only.empty() && only != state)
            continue;
        rows.push_back({ { "apartment_id", apartment }, { "state", state }, { "quantity", quantity(value.quantity) } });
    }
    response.json(200, { { "data", rows } });
}

// What each apartment is billed for a utility month by month: the reading, else the convention, else the
// automatic average, else nothing (missing).
void consumptions(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const& request = call.request;
    http::ValidationErrors errors;
    auto const year = validation::query_year(request, errors);
    auto const month = validation::query_month(request, errors);
    auto const apartment
        = validation::query_integer(request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    auto const utility
        = validation::query_integer(request, "utility_type_id", 1, INT64_MAX, "Utilitatea nu este validă.", errors);
    auto const months
        = validation::query_integer(request, "months", 1, 36, "Perioada nu este validă.", errors).value_or(1);
    auto const per_page
        = validation::query_integer(request, "per_page", 1, 5000, "Numărul de rânduri nu este valid.", errors)
              .value_or(5000);
    if (!errors.empty())
        throw ApiError::validation(errors);
    // The query month counts only when both year and month are given; otherwise the window ends at
    // the current month.
    auto const last
        = year && month ? Period { static_cast<int>(*year), static_cast<int>(*month) } : current_month(context);
    // Without a utility filter, every utility type of the tenant is reported.
    std::vector<std::int64_t> utilities;
    if (utility) {
        utilities.push_back(*utility);
    } else {
        for (auto const& [id, name] : utility_names(call.db, call.tenant.tenant_id))
            utilities.push_back(id);
    }
    Json rows = Json::array();
    // The window ends at last and includes it: months=3 with last at M gives M-2, M-1 and M.
    for (auto period = last.plus(-static_cast<int>(months) + 1); period <= last; period = period.plus(1)) {
        for (auto const type : utilities) {
            for (auto const& [id, value] : month_consumption(call.db, call.tenant.tenant_id, type, period)) {
                // per_page caps the total rows across all months and utilities. Later rows are
                // skipped, so the order of months, then utilities, then apartments decides which
                // rows are kept.
                if ((apartment && id != *apartment) || static_cast<std::int64_t>(rows.size()) >= per_page)
                    continue;
                using Source = MonthConsumption::Source;
                auto const source = value.source == Source::Reading ? "reading"
                    : value.source == Source::Convention            ? "convention"
                    : value.source == Source::Average               ? "average"
                                                                    : "missing";
                rows.push_back({ { "apartment_id", id }, { "utility_type_id", type }, { "period_year", period.year },
                    { "period_month", period.month }, { "consumption", quantity(value.quantity) },
                    { "is_estimate", value.source == Source::Convention || value.source == Source::Average },
                    { "source", source } });
            }
        }
    }
    response.json(200, { { "data", rows } });
}

// One apartment's months per utility with the building's average; months with neither reading nor convention are
// left out.
void history(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const& request = call.request;
    http::ValidationErrors errors;
    // The apartment is required; months defaults to 12 and covers the window ending at the current
    // month.
    auto const apartment_id
        = validation::query_integer(request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    auto const months
        = validation::query_integer(request, "months", 1, 36, "Perioada nu este validă.", errors).value_or(12);
    if (!apartment_id && !errors.has("apartment_id"))
        errors.add("apartment_id", "Alege apartamentul.");
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const apartments = apartment_labels(call.db, call.tenant.tenant_id);
    auto const apartment = apartments.find(*apartment_id);
    if (apartment == apartments.end())
        throw ApiError::not_found();
    auto const today = current_month(context);
    auto const first = today.plus(-static_cast<int>(months) + 1);
    auto const utilities = utility_names(call.db, call.tenant.tenant_id);

    // Utilities shown are those of the apartment's own meters (distributor meters excluded)
    // together with those of its conventions.
    std::set<std::int64_t> types;
    {
        auto stmt = call.db.prepare("SELECT utility_type_id FROM meters WHERE apartment_id = ? AND scope <> "
                                    "'distributor' UNION SELECT utility_type_id FROM consumption_conventions "
                                    "WHERE apartment_id = ?");
        stmt.bind_all({ *apartment_id, *apartment_id });
        while (stmt.step())
            types.insert(stmt.int64(0));
    }
    // Readings of one month: how many there were, the last reading's indexes and the first
    // reading's source.
    struct MonthReadings {
        std::int64_t count = 0, index = 0, previous = 0;
        std::string source;
    };
    Json rows = Json::array();
    for (auto const utility : types) {
        ConsumptionBook const book(call.db, call.tenant.tenant_id, utility, today);
        std::map<int, MonthReadings> own;
        {
            // Rows are ordered by id so later readings overwrite the indexes while the first
            // source is kept. The month key year*12+month-1 is the one later looked up through
            // period.ordinal().
            auto stmt = call.db.prepare("SELECT r.period_year * 12 + r.period_month - 1, r.index_value, "
                                        "r.previous_index, r.source FROM meter_readings r JOIN meters m ON m.id = "
                                        "r.meter_id WHERE m.apartment_id = ? AND m.utility_type_id = ? ORDER BY r.id");
            stmt.bind_all({ *apartment_id, utility });
            while (stmt.step()) {
                auto& month = own[static_cast<int>(stmt.int64(0))];
                ++month.count;
                month.index = stmt.int64(1);
                month.previous = stmt.int64(2);
                if (month.source.empty())
                    month.source = stmt.text(3);
            }
        }
        auto const conventions = load_conventions(
            call.db, call.tenant.tenant_id, { .apartment_id = *apartment_id, .utility_type_id = utility });
        // Person counts are loaded only when some convention could need them.
        auto const persons = conventions.empty() ? std::map<std::int64_t, std::int64_t> {}
                                                 : persons_at(call.db, call.tenant.tenant_id, today);
        // Tariff of the first active expense category of this utility that has one, by display
        // order then id.
        auto const tariff = call.db.query_int(
            "SELECT tariff FROM expense_categories WHERE tenant_id = ? AND utility_type_id = ? AND is_active = 1 "
            "AND tariff IS NOT NULL ORDER BY display_order, id LIMIT 1",
            { call.tenant.tenant_id, utility });
        auto const name = utilities.find(utility);
        for (auto period = first; period <= today; period = period.plus(1)) {
            // A reading takes precedence. Without one, the first convention in force gives the
            // quantity, and a month with neither is left out.
            std::optional<std::int64_t> total = book.read(*apartment_id, period);
            std::string type;
            if (total) {
                type = own[period.ordinal()].source;
            } else {
                auto const convention
                    = std::ranges::find_if(conventions, [&](Convention const& item) { return item.in_force(period); });
                if (convention == conventions.end())
                    continue;
                total = convention_quantity(*convention, book, persons, period);
                type = "convention";
            }
            // The building's average over its apartments read in the same month.
            std::int64_t sum = 0, count = 0;
            // Averages over every apartment of the same building, the shown one and inactive ones
            // included, that has a reading in this month.
            for (auto const& [id, other] : apartments) {
                if (other.building_id != apartment->second.building_id)
                    continue;
                if (auto const read = book.read(id, period)) {
                    sum += *read;
                    ++count;
                }
            }
            // operator[] adds an empty entry for a month without readings, which gives count 0.
            auto const& readings = own[period.ordinal()];
            // Indexes are shown only for a month backed by exactly one reading, where a previous
            // and current index describe the whole quantity.
            bool const single = type != "convention" && readings.count == 1;
            Json cost = nullptr;
            // The cost stays null when there is no tariff or when Money::product gives no value.
            if (tariff)
                if (auto const product
                    = money::Money::product(money::Quantity::from_units(*total), money::Tariff::from_units(*tariff)))
                    cost = product->to_json();
            rows.push_back({ { "period_year", period.year }, { "period_month", period.month },
                { "utility_type_id", utility },
                { "utility_name", name == utilities.end() || name->second.name.empty() ? "Contor" : name->second.name },
                { "utility_unit", name == utilities.end() ? "mc" : name->second.unit },
                { "total_consumption", quantity(*total) },
                { "current_index", single ? quantity(readings.index) : Json(nullptr) },
                { "previous_index", single ? quantity(readings.previous) : Json(nullptr) },
                { "building_average", count > 0 ? quantity((sum * 2 + count) / (count * 2)) : Json(nullptr) },
                { "apartment_count", count },
                { "tariff", tariff ? money::Tariff::from_units(*tariff).to_json() : Json(nullptr) },
                { "estimated_cost", cost }, { "reading_type", type } });
        }
    }
    // Rows are built utility by utility; this stable sort orders them by month and keeps the
    // utility order within each month.
    std::stable_sort(rows.begin(), rows.end(), [](Json const& left, Json const& right) {
        return std::tuple(left["period_year"].get<int>(), left["period_month"].get<int>())
            < std::tuple(right["period_year"].get<int>(), right["period_month"].get<int>());
    });
    response.json(200, { { "data", rows } });
}

}

// Binds each route to its path under MODULE. Handlers that need the clock get the context through
// with_context, and the rest are wrapped directly in TenantHandler.
void register_convention_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    registry.declare(
        { "GET", "/api/v1/consumption-conventions/effective", MODULE, Access::read(), TenantHandler(effective) });
    registry.declare({ "POST", "/api/v1/consumption-conventions/preview", MODULE, Access::permission(CONFIGURE),
        TenantHandler(preview) });
    registry.declare({ "POST", "/api/v1/consumption-conventions/bulk", MODULE, Access::permission(CONFIGURE),
        with_context(context, bulk_create) });
    registry.declare(
        { "GET", "/api/v1/consumption-conventions", MODULE, Access::read(), with_context(context, list_all) });
    registry.declare({ "GET", "/api/v1/apartments/{id}/consumption-conventions", MODULE, Access::read(),
        with_context(context, list_for_apartment) });
    registry.declare({ "PUT", "/api/v1/consumption-conventions/{id}", MODULE, Access::permission(CONFIGURE),
        with_context(context, edit) });
    registry.declare({ "POST", "/api/v1/consumption-conventions/{id}/end", MODULE, Access::permission(CONFIGURE),
        with_context(context, end_convention) });
    // Deletion requires the same permission as the other writes.
    registry.declare({ "DELETE", "/api/v1/consumption-conventions/{id}", MODULE, Access::permission(CONFIGURE),
        TenantHandler(remove_convention) });
    registry.declare({ "GET", "/api/v1/consumption-history", MODULE, Access::read(), with_context(context, history) });
    registry.declare({ "GET", "/api/v1/consumptions", MODULE, Access::read(), with_context(context, consumptions) });
}

}
