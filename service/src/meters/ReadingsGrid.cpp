/*
 * Serves the monthly meter-reading grid and the bulk import of readings. grid_rows loads every
 * active apartment's active, non-distributor meters and attaches this month's stored reading or,
 * failing that, the quantity of a convention in force. It can also narrow the rows by status and
 * search, and it sorts them by building, staircase, numeric apartment number and id. grid_page
 * pages through that list by offset or cursor, grid_summary totals it per utility, and
 * first_missing finds the next apartment with an uncovered meter. import_confirm saves a batch of
 * readings in one transaction, and register_grid_routes exposes all four handlers under one module
 * name.
 */
#include "meters/ReadingsGrid.h"

#include "billing/ClosedMonths.h"
#include "db/TextFold.h"
#include "http/ApiError.h"
#include "meters/Conventions.h"
#include "meters/MeterStore.h"
#include "money/Scaled.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/PeriodFields.h"
#include "validation/QueryValues.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>
#include <variant>

namespace treplinor::meters {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;

namespace {

constexpr char const* MODULE = "citiri-contoare";
constexpr std::int64_t DEFAULT_LIMIT = 100;
// A limit outside 1..MAX_LIMIT is a validation error, and an absent limit gives DEFAULT_LIMIT.
constexpr std::int64_t MAX_LIMIT = 500;
// Caps how many earlier readings each meter returns in "hist".
constexpr int HISTORY_MONTHS = 12;

// "12B" → 12; a number without leading digits sorts after every numbered one.
std::int64_t leading_number(std::string const& number)
{
    std::int64_t value = 0;
    auto const [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first non-digit, so "12B" gives 12. "B12" and an overflowing prefix
    // fail and give INT64_MAX.
    return error == std::errc() && end != number.data() ? value : INT64_MAX;
}

using RowKey = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string, std::int64_t>;

RowKey key_of(GridRow const& row)
{
    return { row.building_id, row.staircase_id, leading_number(row.number), row.number, row.id };
}

// The cursor names the last row of a page by its sort key, so that the next page starts after it even when rows
// before it changed meanwhile.
std::string cursor_of(GridRow const& row)
{
    // Hex-encoding the number keeps a '.' inside it from splitting the cursor. For example, "3.A"
    // becomes "332e41".
    static constexpr char HEX[] = "0123456789abcdef";
    std::string number;
    for (unsigned char c : row.number) {
        number.push_back(HEX[c >> 4]);
        number.push_back(HEX[c & 15]);
    }
    // The field order is building.staircase.id.number, while RowKey puts the id last. The numeric
    // prefix is omitted because parse_cursor recomputes it from the decoded number.
    return std::to_string(row.building_id) + "." + std::to_string(row.staircase_id) + "." + std::to_string(row.id) + "."
        + number;
}

std::optional<RowKey> parse_cursor(std::string const& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Splits at every '.'. For example, "1.2.57.3132" gives building 1, staircase 2, apartment 57
    // and number "12".
    for (std::size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    // Exactly four parts are required, and the hex part needs an even length because each byte
    // takes two digits.
    if (parts.size() != 4 || parts[3].size() % 2 != 0)
        return std::nullopt;
    std::int64_t numbers[3] {};
    for (int i = 0; i < 3; ++i) {
        auto const& part = parts[static_cast<std::size_t>(i)];
        auto const [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
        // Each of the first three parts must be an integer in full, with nothing trailing.
        if (error != std::errc() || end != part.data() + part.size())
            return std::nullopt;
    }
    std::string number;
    for (std::size_t i = 0; i < parts[3].size(); i += 2) {
        unsigned value = 0;
        auto const [end, error] = std::from_chars(parts[3].data() + i, parts[3].data() + i + 2, value, 16);
        if (error != std::errc() || end != parts[3].data() + i + 2)
            return std::nullopt;
        number.push_back(static_cast<char>(value));
    }
    return RowKey { numbers[0], numbers[1], leading_number(number), number, numbers[2] };
}

std::optional<std::int64_t> optional_query_id(
    http::Request const& request, std::string const& name, std::string const& message, http::ValidationErrors& errors)
{
    // Ids must lie in 1..INT64_MAX. Problems are added to errors rather than ending the request,
    // so the caller can report every bad field at once.
    return validation::query_integer(request, name, 1, INT64_MAX, message, errors);
}

GridFilter read_filter(http::Request const& request, http::ValidationErrors& errors)
{
    GridFilter filter;
    filter.building_id = optional_query_id(request, "building_id", "Blocul nu este valid.", errors);
    filter.staircase_id = optional_query_id(request, "staircase_id", "Scara nu este validă.", errors);
    filter.utility_type_id = optional_query_id(request, "utility_type_id", "Tipul de contor nu este valid.", errors);
    // An empty status means no status filter. An unknown value is reported as an error but is
    // still stored in the filter.
    filter.status = request.query_value("status").value_or("");
    if (!filter.status.empty() && filter.status != "missing" && filter.status != "read" && filter.status != "convention"
        && filter.status != "anomaly")
        errors.add("status", "Starea aleasă nu este permisă.");
    // The search is folded with the same db::fold_text that passes applies to numbers and serials,
    // so both sides compare in one form. It is then trimmed of spaces at both ends, and an
    // all-space query becomes empty.
    filter.search = db::fold_text(request.query_value("q").value_or(""));
    filter.search.erase(0, filter.search.find_first_not_of(' '));
    filter.search.erase(filter.search.find_last_not_of(' ') + 1);
    return filter;
}

Period query_month(http::Request const& request)
{
    auto const [year, month] = validation::query_period(request);
    return { year, month };
}

bool passes(GridRow const& row, GridFilter const& filter)
{
    // The status and the search combine with AND. "missing" keeps rows with at least one meter
    // that has neither a reading nor a convention.
    if (filter.status == "missing" && row.covered())
        return false;
    // "read" needs a real reading on every meter, so rows covered partly by conventions are
    // dropped.
    if (filter.status == "read" && !row.complete())
        return false;
    if (filter.status == "convention"
        && std::ranges::none_of(row.meters, [](GridCell const& cell) { return cell.convention.has_value(); }))
        return false;
    if (filter.status == "anomaly" && !row.anomaly())
        return false;
    if (filter.search.empty())
        return true;
    // A match is a substring of the folded apartment number or of any meter's folded serial.
    // Meters without a serial never match.
    if (db::fold_text(row.number).find(filter.search) != std::string::npos)
        return true;
    return std::ranges::any_of(row.meters, [&](GridCell const& cell) {
        return cell.serial && db::fold_text(*cell.serial).find(filter.search) != std::string::npos;
    });
}

// Quantities of the conventions in force in the month, by apartment and utility.
std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> convention_quantities(
    db::Connection& db, std::int64_t tenant_id, Period period, std::optional<std::int64_t> utility)
{
    // Keyed by (apartment id, utility id). A later convention in force for the same pair
    // overwrites an earlier one.
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> quantities;
    // Consumption books are built only for "average" conventions, once per utility. Persons are
    // loaded at most once, on the first "per_person" convention.
    std::map<std::int64_t, ConsumptionBook> books;
    std::optional<std::map<std::int64_t, std::int64_t>> persons;
    for (auto const& convention : load_conventions(db, tenant_id, { .utility_type_id = utility })) {
        if (!convention.in_force(period))
            continue;
        // Only an average looks at earlier readings; loading them is most of the cost otherwise.
        static ConsumptionBook const no_readings;
        // The iterator stays books.end() for every other rule, which selects the empty no_readings
        // book below. std::map insertion keeps existing iterators valid.
        auto book = books.end();
        if (convention.rule_type == "average") {
            book = books.find(convention.utility_type_id);
            if (book == books.end())
                book = books.try_emplace(convention.utility_type_id, db, tenant_id, convention.utility_type_id, period)
                           .first;
        }
        if (!persons && convention.rule_type == "per_person")
            persons = persons_at(db, tenant_id, period);
        static std::map<std::int64_t, std::int64_t> const none;
        quantities[{ convention.apartment_id, convention.utility_type_id }] = convention_quantity(
            convention, book == books.end() ? no_readings : book->second, persons ? *persons : none, period);
    }
    return quantities;
}

// Indexes and consumptions alike are stored as integer units and sent through money::Quantity.
Json quantity(std::int64_t units) { return money::Quantity::from_units(units).to_json(); }

struct UtilityType {
    std::string name, unit;
};

std::map<std::int64_t, UtilityType> utility_types(db::Connection& db, std::int64_t tenant_id)
{
    std::map<std::int64_t, UtilityType> types;
    auto stmt = db.prepare("SELECT id, name, COALESCE(unit, '') FROM utility_types WHERE tenant_id = ? ORDER BY id");
    stmt.bind(1, tenant_id);
    while (stmt.step())
        types[stmt.int64(0)] = { stmt.text(1), stmt.text(2) };
    return types;
}

// A utility without a unit is shown as "mc".
std::string display_unit(std::string const& unit) { return unit.empty() ? "mc" : unit; }

Json row_json(db::Connection& db, GridRow const& row, Period period, bool with_history,
    std::map<std::int64_t, UtilityType> const* names)
{
    Json meters = Json::array();
    for (auto const& cell : row.meters) {
        Meter meter;
        meter.id = cell.meter_id;
        meter.initial_index = cell.initial_index;
        Json item { { "id", cell.meter_id }, { "u", cell.utility_type_id }, { "slot", cell.slot },
            { "serial", cell.serial ? Json(*cell.serial) : Json(nullptr) },
            { "old_index", quantity(index_before(db, meter, period)) } };
        // A reading wins over a convention. grid_rows sets at most one of the two on a cell.
        if (cell.reading) {
            item["reading_id"] = cell.reading->id;
            item["index"] = quantity(cell.reading->index);
            item["consumption"] = quantity(cell.reading->consumption);
            item["anomaly"] = cell.reading->anomaly;
        } else if (cell.convention) {
            item["convention"] = quantity(*cell.convention);
        }
        if (with_history) {
            // Fetches up to 12 readings strictly before the period, newest first. For 2026-03, the
            // rows run from 2026-02 back to 2025-03 at most.
            auto stmt = db.prepare("SELECT consumption FROM meter_readings WHERE meter_id = ? AND (period_year < ? OR "
                                   "(period_year = ? AND period_month < ?)) ORDER BY period_year DESC, period_month "
                                   "DESC LIMIT ?");
            stmt.bind_all({ cell.meter_id, std::int64_t { period.year }, std::int64_t { period.year },
                std::int64_t { period.month }, std::int64_t { HISTORY_MONTHS } });
            Json hist = Json::array();
            while (stmt.step())
                hist.insert(hist.begin(), quantity(stmt.int64(0)));
            item["hist"] = hist;
        }
        if (names) {
            auto const type = names->find(cell.utility_type_id);
            // An unknown utility id gives an empty name and the default unit.
            item["utility"] = type == names->end() ? "" : type->second.name;
            item["unit"] = display_unit(type == names->end() ? "" : type->second.unit);
        }
        meters.push_back(std::move(item));
    }
    return { { "id", row.id }, { "number", row.number }, { "building", row.building }, { "staircase", row.staircase },
        { "meters", meters } };
}

void grid_page(TenantRequest& call, Response& response)
{
    auto const& request = call.request;
    auto const period = query_month(request);
    http::ValidationErrors errors;
    auto const filter = read_filter(request, errors);
    auto const limit = validation::query_integer(request, "limit", 1, MAX_LIMIT, "Limita nu este validă.", errors)
                           .value_or(DEFAULT_LIMIT);
    auto const offset
        = validation::query_integer(request, "offset", 0, INT64_MAX, "Poziția nu este validă.", errors).value_or(0);
    std::optional<RowKey> after;
    // An empty "after" is treated as absent. A non-empty one that fails to parse is a validation
    // error.
    if (auto const cursor = request.query_value("after"); cursor && !cursor->empty()) {
        after = parse_cursor(*cursor);
        if (!after)
            errors.add("after", "Cursorul nu este valid.");
    }
    if (!errors.empty())
        throw ApiError::validation(errors);
    // A flag is on only when its value is exactly "1".
    auto const flag = [&](char const* name) { return request.query_value(name) == "1"; };

    // Status and search are applied before paging. The whole filtered list is loaded on every
    // request, and the page is cut from it.
    auto const rows = grid_rows(call.db, call.tenant.tenant_id, period, filter, true);
    std::size_t first = 0;
    // A cursor takes precedence over offset. upper_bound finds the first row whose key is greater
    // than the cursor's, so paging resumes at the next row even if the cursor's own row has since
    // disappeared. This relies on rows being sorted by key_of, which grid_rows does last.
    if (after)
        first = static_cast<std::size_t>(
            std::ranges::upper_bound(rows, *after, {}, [](GridRow const& row) { return key_of(row); }) - rows.begin());
    else
        first = static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(rows.size())));
    auto const last = std::min(rows.size(), first + static_cast<std::size_t>(limit));

    std::optional<std::map<std::int64_t, UtilityType>> names;
    if (flag("with_names"))
        names = utility_types(call.db, call.tenant.tenant_id);
    Json data = Json::array();
    for (auto i = first; i < last; ++i)
        data.push_back(row_json(call.db, rows[i], period, flag("with_history"), names ? &*names : nullptr));
    Json meta = Json::object();
    // Here last equals first + limit, which is at least 1, so rows[last - 1] is the final row of
    // this page.
    if (last < rows.size())
        meta["next_cursor"] = cursor_of(rows[last - 1]);
    // The total and the groups cover every filtered row, not just this page.
    if (flag("with_total")) {
        meta["total"] = rows.size();
        Json groups = Json::array();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto const& row = rows[i];
            // Rows are sorted by building id and then staircase id, so each building/staircase
            // pair is one run and forms exactly one group. "missing" counts the rows in the group
            // that are not covered.
            if (i == 0 || row.staircase_id != rows[i - 1].staircase_id || row.building_id != rows[i - 1].building_id)
                groups.push_back(
                    { { "building", row.building }, { "staircase", row.staircase }, { "count", 0 }, { "missing", 0 } });
            auto& group = groups.back();
            group["count"] = group["count"].get<std::int64_t>() + 1;
            if (!row.covered())
                group["missing"] = group["missing"].get<std::int64_t>() + 1;
        }
        meta["groups"] = groups;
    }
    response.json(200, { { "data", data }, { "meta", meta } });
}

void grid_summary(TenantRequest& call, Response& response)
{
    auto const& request = call.request;
    auto const period = query_month(request);
    http::ValidationErrors errors;
    auto filter = read_filter(request, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    // Status and search are still validated but not applied, so the summary reflects only the
    // building, staircase and utility filters.
    filter.status.clear();
    filter.search.clear();
    auto const rows = grid_rows(call.db, call.tenant.tenant_id, period, filter, false);
    auto const types = utility_types(call.db, call.tenant.tenant_id);

    struct Totals {
        int slots = 0;
        bool with_serial = false;
        std::int64_t consumption = 0;
    };
    std::map<std::int64_t, Totals> totals;
    std::int64_t complete = 0, covered = 0, meters = 0, missing = 0, on_convention = 0, anomalies = 0;
    for (auto const& row : rows) {
        complete += row.complete() ? 1 : 0;
        covered += row.covered() ? 1 : 0;
        for (auto const& cell : row.meters) {
            auto& total = totals[cell.utility_type_id];
            // slots ends as the most meters of that utility in any one apartment. One apartment
            // with two water meters has slots 0 and 1, which gives 2.
            total.slots = std::max(total.slots, cell.slot + 1);
            total.with_serial = total.with_serial || cell.serial.has_value();
            ++meters;
            // Each meter is counted once, as read, on convention or missing. Consumption sums only
            // real readings, and anomalies are counted only among readings.
            if (cell.reading) {
                total.consumption += cell.reading->consumption;
                anomalies += cell.reading->anomaly ? 1 : 0;
            } else if (cell.convention) {
                ++on_convention;
            } else {
                ++missing;
            }
        }
    }
    Json utilities = Json::array();
    for (auto const& [id, total] : totals) {
        auto const type = types.find(id);
        utilities.push_back({ { "id", id }, { "name", type == types.end() ? "" : type->second.name },
            { "unit", display_unit(type == types.end() ? "" : type->second.unit) }, { "slots", total.slots },
            { "with_serial", total.with_serial }, { "consumption", quantity(total.consumption) } });
    }
    // Options list every utility type of the tenant, including types with no meters in the grid.
    Json options = Json::array();
    for (auto const& [id, type] : types)
        options.push_back({ { "id", id }, { "name", type.name }, { "unit", display_unit(type.unit) } });

    Json buildings = Json::array();
    // Buildings are listed regardless of the filter. The LEFT JOIN keeps a building even when it
    // has no named staircase, and staircases with empty names are left out.
    auto stmt = call.db.prepare(
        "SELECT b.id, b.name, s.id, s.name FROM buildings b LEFT JOIN staircases s "
        "ON s.building_id = b.id AND s.name <> '' WHERE b.tenant_id = ? ORDER BY b.name, b.id, s.name, s.id");
    stmt.bind(1, call.tenant.tenant_id);
    while (stmt.step()) {
        // The ORDER BY keeps each building's rows together, so a change of id starts a new
        // building object.
        if (buildings.empty() || buildings.back()["id"] != stmt.int64(0))
            buildings.push_back({ { "id", stmt.int64(0) }, { "name", stmt.text(1) }, { "staircases", Json::array() } });
        // A NULL staircase id comes from a building with no matching staircase, and nothing is
        // appended for it.
        if (!stmt.is_null(2))
            buildings.back()["staircases"].push_back({ { "id", stmt.int64(2) }, { "name", stmt.text(3) } });
    }
    response.json(200,
        { { "data",
            { { "utilities", utilities }, { "utility_options", options }, { "buildings", buildings },
                { "apartments", rows.size() }, { "apartments_complete", complete }, { "apartments_covered", covered },
                { "meters", meters }, { "meters_missing", missing }, { "meters_convention", on_convention },
                { "anomalies", anomalies } } } });
}

void first_missing(TenantRequest& call, Response& response)
{
    auto const& request = call.request;
    auto const period = query_month(request);
    http::ValidationErrors errors;
    auto filter = read_filter(request, errors);
    // The default of -1 makes the scan start at position 0. Otherwise it starts just after
    // after_offset.
    auto const after
        = validation::query_integer(request, "after_offset", -1, INT64_MAX, "Poziția nu este validă.", errors)
              .value_or(-1);
    if (!errors.empty())
        throw ApiError::validation(errors);
    // Status is cleared but search is kept, so the offsets match grid_page's offsets only when
    // that page is requested with the same filters and no status.
    filter.status.clear();
    auto const rows = grid_rows(call.db, call.tenant.tenant_id, period, filter, true);
    for (auto i = static_cast<std::size_t>(after + 1); i < rows.size(); ++i) {
        if (!rows[i].covered()) {
            // Returns the position and id of the first apartment with an uncovered meter. data is
            // null when there is none.
            response.json(200, { { "data", { { "offset", i }, { "apartment_id", rows[i].id } } } });
            return;
        }
    }
    response.json(200, { { "data", nullptr } });
}

validation::FieldSpec const IMPORT_YEAR = validation::period_year_field("year");
validation::FieldSpec const IMPORT_MONTH = validation::period_month_field("month");
// The error message below repeats 5000, so the two must change together.
constexpr std::size_t MAX_IMPORT_ROWS = 5000;

// A non-negative quantity of a row, or an error text.
std::variant<std::monostate, std::int64_t, std::string> row_quantity(Json const& row, char const* name)
{
    // An absent or null field gives monostate, which means the field was not sent, and is not an
    // error.
    if (!row.contains(name) || row[name].is_null())
        return std::monostate {};
    // The value is rounded to three decimals, with halves rounded away from zero. Anything that
    // does not yield an integer amount, or yields a negative one, gives the error text.
    auto const units = money::decimal_from_json(row[name], 3, money::Rounding::HalfAwayFromZero);
    auto const* value = std::get_if<std::int64_t>(&units);
    if (!value || *value < 0)
        return std::string("Valoarea trebuie să fie un număr, 0 sau mai mare.");
    return *value;
}

// Meters already read in the month are skipped, so that sending the same rows again changes nothing; the month's
// consumption always follows from the stored indexes, not from what the client computed.
void import_confirm(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // Every row is saved inside this one transaction, which is committed only after the loop. An
    // error other than 422 from save_reading propagates before the commit.
    db::Transaction transaction(call.db);
    validation::BodyReader body(call.request);
    auto const year = body.integer(IMPORT_YEAR);
    auto const month = body.integer(IMPORT_MONTH);
    auto const& rows = body.body().contains("rows") ? body.body()["rows"] : Json();
    // rows must be a non-empty array of at most MAX_IMPORT_ROWS entries.
    if (!rows.is_array() || rows.empty())
        body.errors().add("rows", "Trimite cel puțin o citire.");
    else if (rows.size() > MAX_IMPORT_ROWS)
        body.errors().add("rows", "Se pot salva cel mult 5000 de citiri o dată.");
    body.finish();
    Period const period { static_cast<int>(*year), static_cast<int>(*month) };
    billing::ensure_month_open(call.db, call.tenant.tenant_id, period.year, period.month);

    // All rows of the batch share one timestamp.
    auto const now = app::iso_utc(context.clock.now());
    std::int64_t imported = 0, skipped = 0;
    Json row_errors = Json::array();
    // Row numbers in the errors are 1-based positions in the request array.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto const& row = rows[i];
        auto const fail = [&](std::string message) {
            row_errors.push_back({ { "row", i + 1 }, { "message", std::move(message) } });
        };
        // A missing or non-integer meter_id becomes 0 and is reported as an unknown meter.
        auto const meter_id = row.is_object() && row.contains("meter_id") && row["meter_id"].is_number_integer()
            ? row["meter_id"].get<std::int64_t>()
            : 0;
        auto const meter = meter_id > 0 ? find_meter(call.db, call.tenant.tenant_id, meter_id) : std::nullopt;
        // The same meters that grid_rows excludes are refused here: inactive ones and those with
        // distributor scope.
        if (!meter || !meter->is_active || meter->scope == "distributor") {
            fail("Contorul nu există sau nu mai este în uz.");
            continue;
        }
        auto const index = row_quantity(row, "new_index");
        auto const consumption = row_quantity(row, "input_consumption");
        // Both fields are checked before skipping, so one row can produce two error entries.
        for (auto const* value : { &index, &consumption })
            if (auto const* error = std::get_if<std::string>(value))
                fail(*error);
        if (std::holds_alternative<std::string>(index) || std::holds_alternative<std::string>(consumption))
            continue;
        ReadingInput input { .period = period, .source = "import" };
        // When both are sent, consumption takes precedence and the index is ignored. When neither
        // is sent, the row fails.
        if (auto const* value = std::get_if<std::int64_t>(&consumption))
            input.consumption = *value;
        else if (auto const* typed = std::get_if<std::int64_t>(&index))
            input.index = *typed;
        else {
            fail("Lipsește indexul nou.");
            continue;
        }
        // Any existing reading for the meter in the period counts as skipped, not as an error. A
        // meter listed twice in one batch is skipped on its second occurrence, because the first
        // save was made on the same connection.
        if (call.db
                .query_int("SELECT COUNT(*) FROM meter_readings WHERE meter_id = ? AND period_year = ? AND "
                           "period_month = ?",
                    { meter->id, std::int64_t { period.year }, std::int64_t { period.month } })
                .value_or(0)
            > 0) {
            ++skipped;
            continue;
        }
        try {
            save_reading(call.db, call.tenant.tenant_id, *meter, input, std::nullopt, call.user.id, now);
            ++imported;
        } catch (ApiError const& error) {
            // Only 422 errors become per-row messages. Any other error aborts the whole import.
            if (error.status() != 422)
                throw;
            fail(error.what());
        }
    }
    transaction.commit();
    response.json(200, { { "data", { { "imported", imported }, { "skipped", skipped }, { "errors", row_errors } } } });
}

}

bool GridRow::complete() const
{
    // Every meter must have a stored reading. A convention does not count toward complete.
    return std::ranges::all_of(meters, [](GridCell const& cell) { return cell.reading.has_value(); });
}

bool GridRow::covered() const
{
    // Every meter must have either a reading or a convention.
    return std::ranges::none_of(meters, [](GridCell const& cell) { return cell.missing(); });
}

bool GridRow::anomaly() const
{
    return std::ranges::any_of(meters, [](GridCell const& cell) { return cell.reading && cell.reading->anomaly; });
}

std::vector<GridRow> grid_rows(
    db::Connection& db, std::int64_t tenant_id, Period period, GridFilter const& filter, bool narrow)
{
    // The inner joins drop apartments that lack a building or staircase row.
    std::string sql = "SELECT a.id, a.building_id, a.staircase_id, b.name, s.name, a.number, m.id, m.utility_type_id, "
                      "m.serial_number, m.initial_index FROM meters m JOIN apartments a ON a.id = m.apartment_id "
                      "JOIN buildings b ON b.id = a.building_id JOIN staircases s ON s.id = a.staircase_id "
                      "WHERE m.tenant_id = ? AND m.is_active = 1 AND m.scope <> 'distributor' AND a.is_active = 1";
    std::vector<db::Value> params { tenant_id };
    // Optional filters append their clause and parameter in the same order, so the positional
    // parameters stay aligned.
    for (auto const& [column, value] : { std::pair { " AND a.building_id = ?", filter.building_id },
             std::pair { " AND a.staircase_id = ?", filter.staircase_id },
             std::pair { " AND m.utility_type_id = ?", filter.utility_type_id } }) {
        if (value) {
            sql += column;
            params.emplace_back(*value);
        }
    }
    // Ordering by apartment id keeps each apartment's meters consecutive, which the grouping below
    // relies on. Within an apartment, ordering by utility and meter id makes slots stable: the
    // first meter of a utility gets slot 0 and the next gets 1.
    sql += " ORDER BY a.id, m.utility_type_id, m.id";
    std::vector<GridRow> rows;
    {
        auto stmt = db.prepare(sql);
        stmt.bind_all(params);
        // The slot counters are reset for each apartment.
        std::map<std::int64_t, int> slots;
        while (stmt.step()) {
            auto const apartment = stmt.int64(0);
            if (rows.empty() || rows.back().id != apartment) {
                rows.push_back({ .id = apartment,
                    .building_id = stmt.int64(1),
                    .staircase_id = stmt.int64(2),
                    .building = stmt.text(3),
                    .staircase = stmt.text(4),
                    .number = stmt.text(5),
                    .meters = {} });
                slots.clear();
            }
            auto const utility = stmt.int64(7);
            rows.back().meters.push_back({ .meter_id = stmt.int64(6),
                .utility_type_id = utility,
                .slot = slots[utility]++,
                .serial = stmt.is_null(8) ? std::nullopt : std::optional(stmt.text(8)),
                .initial_index = stmt.int64(9),
                .reading = std::nullopt,
                .convention = std::nullopt });
        }
    }

    // Every reading of the tenant in the period is keyed by meter id. A second reading for the
    // same meter would overwrite the first.
    std::map<std::int64_t, MonthReading> readings;
    {
        auto stmt = db.prepare("SELECT meter_id, id, index_value, consumption, is_anomaly FROM meter_readings "
                               "WHERE tenant_id = ? AND period_year = ? AND period_month = ?");
        stmt.bind_all({ tenant_id, std::int64_t { period.year }, std::int64_t { period.month } });
        while (stmt.step())
            readings[stmt.int64(0)] = { stmt.int64(1), stmt.int64(2), stmt.int64(3), stmt.int64(4) != 0 };
    }
    // Conventions are restricted only by the utility filter. Unmatched apartments are simply never
    // looked up.
    auto const conventions = convention_quantities(db, tenant_id, period, filter.utility_type_id);
    for (auto& row : rows) {
        for (auto& cell : row.meters) {
            // A reading takes precedence. The convention quantity is used only when the meter has
            // no reading, so each cell gets at most one of the two.
            if (auto const found = readings.find(cell.meter_id); found != readings.end())
                cell.reading = found->second;
            else if (auto const quantity = conventions.find({ row.id, cell.utility_type_id });
                     quantity != conventions.end())
                cell.convention = quantity->second;
        }
    }
    // Narrowing has to come after readings and conventions are attached, because status depends on
    // them.
    if (narrow)
        std::erase_if(rows, [&](GridRow const& row) { return !passes(row, filter); });
    // SQL ordered the rows by apartment id. Re-sorting by key_of gives the grid order that offsets
    // and cursors rely on.
    std::ranges::sort(rows, {}, key_of);
    return rows;
}

void register_grid_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    registry.declare({ "GET", "/api/v1/meters/grid", MODULE, Access::read(), tenancy::TenantHandler(grid_page) });
    registry.declare(
        { "GET", "/api/v1/meters/grid/summary", MODULE, Access::read(), tenancy::TenantHandler(grid_summary) });
    registry.declare(
        { "GET", "/api/v1/meters/grid/first-missing", MODULE, Access::read(), tenancy::TenantHandler(first_missing) });
    // Reads need only read access, while the import requires the meters.manage permission. The
    // lambda captures the context by reference to reach its clock.
    registry.declare({ "POST", "/api/v1/meters/readings/import-confirm", MODULE, Access::permission("meters.manage"),
        tenancy::TenantHandler(
            [&context](TenantRequest& call, Response& response) { import_confirm(call, response, context); }) });
}

}
