/*
 * Registers the billing HTTP routes: generation checks, runs and deletions, generation status,
 * meter-reading progress, monthly totals, bill lists and single bills with their PDF, an
 * apartment's ledger and payments overview, and the penalty list. Each handler reads the tenant
 * request, queries the tenant's tables directly and shapes the JSON reply. The only writes go
 * through generate_bills and delete_bills, inside one transaction per request. Routes marked
 * own_or_read let residents through. The handlers then narrow residents to apartments linked to
 * them in apartment_residents, and a bill or apartment outside that set is answered as not found.
 */
#include "billing/BillRoutes.h"

#include "billing/BillGeneration.h"
#include "billing/BillPdf.h"
#include "billing/ClosedMonths.h"
#include "http/ApiError.h"
#include "http/Paging.h"
#include "money/Decimal.h"
#include "money/Scaled.h"
#include "tenancy/AssociationIdentity.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/PeriodFields.h"
#include "validation/QueryValues.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace treplinor::billing {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;

namespace {

// Module names passed to the registry with each route; reads_every_apartment also takes one to
// look up the caller's grade.
constexpr char const* GENERATION_MODULE = "liste-plata";
constexpr char const* BILLS_MODULE = "facturi";
constexpr char const* APARTMENTS_MODULE = "apartamente";
constexpr char const* PENALTIES_MODULE = "penalizari";

// Year and month specs read from the JSON body by body_period and generation_request.
FieldSpec const YEAR = validation::period_year_field("year");
FieldSpec const MONTH = validation::period_month_field("month");
FieldSpec const REPLACE_EXISTING { .name = "replace_existing", .type = validation::FieldType::Boolean };

Json money_json(std::int64_t bani) { return money::Money::from_units(bani).to_json(); }

// The first ten characters of the ISO UTC timestamp are the date, used as the overdue cut-off in
// STATUS_SQL.
std::string today_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()).substr(0, 10); }

// A grade of 'R' or 'W' sees every apartment's data; any other grade is limited to the apartments
// the user holds.
bool reads_every_apartment(TenantRequest const& call, std::string_view module)
{
    char const grade = call.grade(module);
    return grade == 'R' || grade == 'W';
}

// True when a resident row links this user to the apartment within the current tenant.
bool holds_apartment(TenantRequest& call, std::int64_t apartment_id)
{
    return call.db
        .query_int("SELECT 1 FROM apartment_residents WHERE apartment_id = ? AND user_id = ? AND tenant_id = ?",
            { apartment_id, call.user.id, call.tenant.tenant_id })
        .has_value();
}

std::pair<int, int> body_period(TenantRequest& call)
{
    BodyReader body(call.request);
    auto const year = body.integer(YEAR);
    auto const month = body.integer(MONTH);
    // finish() runs after both fields are read, before their values are dereferenced.
    body.finish();
    return { static_cast<int>(*year), static_cast<int>(*month) };
}

struct GenerationRequest {
    int year = 0;
    int month = 0;
    bool replace_existing = false;
};

GenerationRequest generation_request(TenantRequest& call)
{
    BodyReader body(call.request);
    auto const year = body.integer(YEAR);
    auto const month = body.integer(MONTH);
    auto const replace_existing = body.boolean(REPLACE_EXISTING);
    body.finish();
    return { static_cast<int>(*year), static_cast<int>(*month), replace_existing };
}

Json period_json(int year, int month)
{
    return { { "year", year }, { "month", month }, { "label", month_label(year, month) } };
}

// ---- Generation ----

void generation_checks(TenantRequest& call, Response& response, meters::ConsumptionSource const& consumption)
{
    // Only plans the month and writes nothing; the reply is 200 even when the plan has blockers.
    auto const [year, month] = validation::query_period(call.request);
    auto const plan = plan_month(call.db, call.tenant.tenant_id, year, month, consumption);
    response.json(200, { { "data", checks_json(plan) } });
}

void generate(TenantRequest& call, Response& response, app::ServiceContext const& context,
    meters::ConsumptionSource const& consumption)
{
    auto const [year, month, replace_existing] = generation_request(call);
    std::vector<std::string> warnings;
    // One transaction: a refusal or a failure leaves the month exactly as it was, its old bills included when they
    // are being replaced.
    db::Transaction transaction(call.db);
    // Deleting first, in the same transaction, means generate_bills works on a month stripped of
    // its previous bills. Without the flag, those bills are left for its checks to judge.
    if (replace_existing)
        delete_bills(call.db, call.tenant.tenant_id, year, month);
    // The actor carries the user, the current UTC timestamp and today's date for the bills
    // written.
    auto const count = generate_bills(call.db, call.tenant.tenant_id, year, month, consumption,
        { call.user.id, app::iso_utc(context.clock.now()), today_text(context) }, warnings);
    // Commits only after both steps succeed; an exception from either skips this line.
    transaction.commit();
    response.json(201,
        { { "data",
            { { "count", count }, { "status", "completed" }, { "warnings", warnings },
                { "period", period_json(year, month) } } } });
}

void delete_period(TenantRequest& call, Response& response)
{
    auto const [year, month] = body_period(call);
    db::Transaction transaction(call.db);
    // The count is whatever delete_bills removed; an empty month gives 0.
    auto const count = delete_bills(call.db, call.tenant.tenant_id, year, month);
    transaction.commit();
    response.json(200, { { "data", { { "count", count }, { "period", period_json(year, month) } } } });
}

void generation_status(TenantRequest& call, Response& response)
{
    auto const [year, month] = validation::query_period(call.request);
    // MAX(generated_at) is NULL when the month has no bills, which is returned as a null
    // generated_at alongside status "none".
    auto stmt = call.db.prepare("SELECT COUNT(*), MAX(generated_at) FROM bills WHERE tenant_id = ? "
                                "AND period_year = ? AND period_month = ?");
    stmt.bind_all({ call.tenant.tenant_id, std::int64_t { year }, std::int64_t { month } });
    stmt.step();
    auto const count = stmt.int64(0);
    response.json(200,
        { { "data",
            { { "count", count }, { "status", count > 0 ? "completed" : "none" },
                { "generated_at", stmt.is_null(1) ? Json(nullptr) : Json(stmt.text(1)) },
                { "period", period_json(year, month) } } } });
}

// Apartments with an active meter have submitted when every such meter has a reading of the month.
void readings_progress(TenantRequest& call, Response& response)
{
    auto const [year, month] = validation::query_period(call.request);
    // The inner join on active meters leaves apartments without one out of the total. The
    // reading's period sits in the LEFT JOIN condition, so a meter without a reading that month
    // still yields a row with r.id NULL. The SUM counts those meters: with 3 meters and 2 readings
    // it is 1, so the apartment is listed as missing.
    auto stmt = call.db.prepare(
        "SELECT a.id, a.number, SUM(CASE WHEN r.id IS NULL THEN 1 ELSE 0 END) FROM apartments AS a "
        "JOIN meters AS m ON m.apartment_id = a.id AND m.tenant_id = a.tenant_id AND m.is_active = 1 "
        "JOIN buildings AS b ON b.id = a.building_id JOIN staircases AS s ON s.id = a.staircase_id "
        "LEFT JOIN meter_readings AS r ON r.meter_id = m.id AND r.period_year = ? AND r.period_month = ? "
        "WHERE a.tenant_id = ? AND a.is_active = 1 GROUP BY a.id "
        "ORDER BY b.name, s.name, CAST(a.number AS INTEGER), a.number, a.id");
    stmt.bind_all({ std::int64_t { year }, std::int64_t { month }, call.tenant.tenant_id });
    std::int64_t total = 0;
    std::int64_t submitted = 0;
    Json missing = Json::array();
    // Submitted and missing together always add up to total.
    while (stmt.step()) {
        ++total;
        if (stmt.int64(2) == 0)
            ++submitted;
        else
            missing.push_back({ { "id", stmt.int64(0) }, { "number", stmt.text(1) } });
    }
    response.json(200,
        { { "data",
            { { "submitted", submitted }, { "total_with_meters", total }, { "missing", missing },
                { "period", period_json(year, month) } } } });
}

void monthly_info(TenantRequest& call, Response& response)
{
    auto const [year, month] = validation::query_period(call.request);
    // COALESCE turns an empty month's NULL sums into zeros, so the reply always holds numbers.
    auto stmt = call.db.prepare(
        "SELECT COUNT(*), COALESCE(SUM(total_amount), 0), COALESCE(SUM(repair_fund), 0), "
        "COALESCE(SUM(rolling_fund), 0), COALESCE(SUM(balance_brought_forward), 0), COALESCE(SUM(penalties), 0), "
        "COALESCE(SUM(total_due), 0), COALESCE(SUM(total_paid), 0), COALESCE(SUM(amount_to_pay), 0) "
        "FROM bills WHERE tenant_id = ? AND period_year = ? AND period_month = ?");
    stmt.bind_all({ call.tenant.tenant_id, std::int64_t { year }, std::int64_t { month } });
    stmt.step();
    response.json(200,
        { { "data",
            { { "period", period_json(year, month) }, { "bills_count", stmt.int64(0) },
                // What the month itself charges: expenses and funds, without arrears carried from earlier.
                { "total_charged", money_json(stmt.int64(1) + stmt.int64(2) + stmt.int64(3)) },
                { "total_expenses", money_json(stmt.int64(1)) }, { "total_repair_fund", money_json(stmt.int64(2)) },
                { "total_rolling_fund", money_json(stmt.int64(3)) },
                { "total_brought_forward", money_json(stmt.int64(4)) },
                { "total_penalties", money_json(stmt.int64(5)) }, { "total_due", money_json(stmt.int64(6)) },
                { "total_paid", money_json(stmt.int64(7)) }, { "total_to_pay", money_json(stmt.int64(8)) } } } });
}

// ---- Reading bills ----

// A bill unpaid after its due date reads as overdue.
constexpr char const* STATUS_SQL = "CASE WHEN b.status IN ('generated', 'sent') AND b.amount_to_pay > 0 "
                                   "AND b.due_date < ? THEN 'overdue' ELSE b.status END";

// bill_json and bill_pdf_file read these columns by position, so their order is fixed. STATUS_SQL
// brings a '?' into the select list, so every query built on it binds today's date before any
// WHERE parameter.
std::string const BILL_COLUMNS = std::string("b.id, b.period_year, b.period_month, b.apartment_id, a.number, "
                                             "bl.name, s.name, a.type, b.issue_date, b.due_date, b.total_amount, "
                                             "b.repair_fund, b.rolling_fund, b.balance_brought_forward, "
                                             "b.penalties, b.total_due, b.total_paid, b.amount_to_pay, ")
    + STATUS_SQL
    + ", b.superseded_by_id, sb.period_year, sb.period_month, b.is_estimate, b.generated_at, a.person_count, "
      "a.owner_name, a.paperless_slips";

// The self-join on sb fetches the superseding bill's period; its columns are NULL when the bill
// was not superseded.
constexpr char const* BILL_FROM = " FROM bills AS b JOIN apartments AS a ON a.id = b.apartment_id "
                                  "JOIN staircases AS s ON s.id = a.staircase_id "
                                  "JOIN buildings AS bl ON bl.id = a.building_id "
                                  "LEFT JOIN bills AS sb ON sb.id = b.superseded_by_id ";

// Columns 19 to 21 describe the superseding bill; column 18 is the status derived by STATUS_SQL,
// so it can read "overdue".
Json bill_json(db::Statement& row)
{
    auto const year = static_cast<int>(row.int64(1));
    auto const month = static_cast<int>(row.int64(2));
    auto const to_pay = row.int64(17);
    Json superseded = nullptr;
    if (!row.is_null(19))
        superseded = { { "id", row.int64(19) },
            { "period", period_json(static_cast<int>(row.int64(20)), static_cast<int>(row.int64(21))) } };
    return {
        { "id", row.int64(0) },
        { "period", period_json(year, month) },
        { "period_year", year },
        { "period_month", month },
        { "apartment_id", row.int64(3) },
        { "apartment",
            { { "id", row.int64(3) }, { "number", row.text(4) }, { "building", row.text(5) },
                { "staircase", row.text(6) }, { "type", row.text(7) } } },
        { "issue_date", row.text(8) },
        { "due_date", row.text(9) },
        { "total_amount", money_json(row.int64(10)) },
        { "repair_fund", money_json(row.int64(11)) },
        { "rolling_fund", money_json(row.int64(12)) },
        { "balance_brought_forward", money_json(row.int64(13)) },
        { "penalties", money_json(row.int64(14)) },
        { "total_due", money_json(row.int64(15)) },
        { "total_paid", money_json(row.int64(16)) },
        { "amount_to_pay", money_json(to_pay) },
        { "payable_amount", money_json(to_pay) },
        { "credit_balance", money_json(0) },
        { "status", row.text(18) },
        { "superseded_by", superseded },
        { "pending_payment", nullptr },
        { "pdf_url", nullptr },
        { "is_estimate", row.int64(22) != 0 },
        { "generated_at", row.text(23) },
        { "person_count", row.int64(24) },
        { "owner", row.is_null(25) ? Json(nullptr) : Json(row.text(25)) },
        { "paperless_slips", row.int64(26) != 0 },
    };
}

// The bills' line items, by bill, in one query however many bills a page holds.
std::map<std::int64_t, Json> line_items_of(TenantRequest& call, std::vector<std::int64_t> const& bill_ids)
{
    // The ids travel as one JSON array string, expanded by json_each, so a single placeholder
    // covers any number of bills.
    auto stmt = call.db.prepare(
        "SELECT bill_id, id, sort_order, description, expense_category_id, category_name, fund, distribution_method, "
        "provider_invoice_id, invoice_number, provider_name, total_invoice_amount, quantity, unit, unit_price, "
        "amount, is_estimate FROM bill_line_items WHERE tenant_id = ? AND bill_id IN (SELECT value FROM json_each(?)) "
        "ORDER BY bill_id, sort_order, id");
    stmt.bind_all({ call.tenant.tenant_id, Json(bill_ids).dump() });
    auto optional_text = [&stmt](int column) { return stmt.is_null(column) ? Json(nullptr) : Json(stmt.text(column)); };
    auto optional_decimal = [&stmt](int column, int decimals) {
        return stmt.is_null(column) ? Json(nullptr) : money::decimal_json(stmt.int64(column), decimals);
    };
    std::map<std::int64_t, Json> items;
    // Every requested bill starts with an empty array, so a bill without items still gets
    // line_items: [].
    for (auto const id : bill_ids)
        items[id] = Json::array();
    while (stmt.step()) {
        auto const category_id = stmt.is_null(4) ? Json(nullptr) : Json(stmt.int64(4));
        items[stmt.int64(0)].push_back({
            { "id", stmt.int64(1) },
            { "sort_order", stmt.int64(2) },
            { "description", stmt.text(3) },
            { "category", { { "id", category_id }, { "name", stmt.text(5) } } },
            { "category_id", category_id },
            { "category_name", stmt.text(5) },
            { "fund", stmt.text(6) },
            { "distribution_method", optional_text(7) },
            { "provider_invoice_id", stmt.is_null(8) ? Json(nullptr) : Json(stmt.int64(8)) },
            { "invoice_number", optional_text(9) },
            { "provider_name", optional_text(10) },
            { "total_invoice_amount", optional_decimal(11, 2) },
            { "quantity", optional_decimal(12, 3) },
            { "unit", optional_text(13) },
            { "unit_price", optional_decimal(14, 4) },
            { "amount", money_json(stmt.int64(15)) },
            { "is_estimate", stmt.int64(16) != 0 },
            { "document_url", nullptr },
        });
    }
    return items;
}

// Lists bills with the query's filters; `holder` narrows them to the apartments the user holds.
void list_bills(TenantRequest& call, Response& response, app::ServiceContext const& context, bool own_only)
{
    // Year, month and apartment errors are gathered first and thrown together as one validation
    // error.
    auto const page = http::page_request(call.request);
    http::ValidationErrors errors;
    auto const year = validation::query_year(call.request, errors);
    auto const month = validation::query_month(call.request, errors);
    auto const apartment
        = validation::query_integer(call.request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const status = call.request.query_value("status");
    auto const today = today_text(context);

    std::string where = "WHERE b.tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    // With own_only, used by /bills, rows are limited to apartments where the user is a resident;
    // /bills/all passes false.
    if (own_only) {
        where += " AND b.apartment_id IN (SELECT apartment_id FROM apartment_residents WHERE user_id = ? "
                 "AND tenant_id = ?)";
        params.insert(params.end(), { call.user.id, call.tenant.tenant_id });
    }
    if (year) {
        where += " AND b.period_year = ?";
        params.emplace_back(*year);
    }
    if (month) {
        where += " AND b.period_month = ?";
        params.emplace_back(*month);
    }
    if (apartment) {
        where += " AND b.apartment_id = ?";
        params.emplace_back(*apartment);
    }
    // The filter compares the derived status, so "overdue" matches bills whose stored status is
    // generated or sent. The status is bound twice so that "partial" matches both spellings:
    // "partial" binds 'partially_paid' and 'partial', and any other value binds itself twice.
    if (status && !status->empty()) {
        // "partial" and "partially_paid" name the same state.
        where += std::string(" AND (") + STATUS_SQL + ") IN (?, ?)";
        // today fills the '?' inside STATUS_SQL in this WHERE clause; it comes before the status
        // values because it appears first in the text.
        params.emplace_back(today);
        params.emplace_back(*status == "partial" ? std::string("partially_paid") : *status);
        params.emplace_back(*status == "partially_paid" ? std::string("partial") : *status);
    }

    // The totals cover every filtered bill, not only the current page, and need no leading date
    // because the select list has no STATUS_SQL.
    auto totals = call.db.prepare(
        std::string("SELECT COUNT(*), COALESCE(SUM(b.total_amount), 0), COALESCE(SUM(b.repair_fund), 0), "
                    "COALESCE(SUM(b.rolling_fund), 0), COALESCE(SUM(b.balance_brought_forward), 0), "
                    "COALESCE(SUM(b.penalties), 0), COALESCE(SUM(b.total_due), 0), COALESCE(SUM(b.total_paid), 0), "
                    "COALESCE(SUM(b.amount_to_pay), 0)")
        + BILL_FROM + where);
    totals.bind_all(params);
    totals.step();
    auto const total = totals.int64(0);
    Json sums = { { "count", total }, { "total_amount", money_json(totals.int64(1)) },
        { "repair_fund", money_json(totals.int64(2)) }, { "rolling_fund", money_json(totals.int64(3)) },
        { "balance_brought_forward", money_json(totals.int64(4)) }, { "penalties", money_json(totals.int64(5)) },
        { "total_due", money_json(totals.int64(6)) }, { "total_paid", money_json(totals.int64(7)) },
        { "amount_to_pay", money_json(totals.int64(8)) } };

    // Placeholders are bound in text order: the select list's date, then the WHERE parameters,
    // then LIMIT and OFFSET.
    std::vector<db::Value> row_params { today };
    row_params.insert(row_params.end(), params.begin(), params.end());
    row_params.insert(row_params.end(), { page.per_page, page.offset() });
    // Newest periods come first; within a month, bills sort by building, staircase and numeric
    // apartment number, then text and id as tie-breakers.
    auto rows_stmt = call.db.prepare("SELECT " + BILL_COLUMNS + BILL_FROM + where
        + " ORDER BY b.period_year DESC, b.period_month DESC, bl.name, s.name, CAST(a.number AS INTEGER), "
          "a.number, a.id LIMIT ? OFFSET ?");
    rows_stmt.bind_all(row_params);
    Json rows = Json::array();
    while (rows_stmt.step())
        rows.push_back(bill_json(rows_stmt));
    // The printed payment list lays out a whole month from these pages, so each bill carries its lines.
    std::vector<std::int64_t> bill_ids;
    // The items are fetched in one query for the whole page and then attached to each row by id.
    for (auto const& row : rows)
        bill_ids.push_back(row["id"].get<std::int64_t>());
    auto lines = line_items_of(call, bill_ids);
    for (auto& row : rows)
        row["line_items"] = std::move(lines[row["id"].get<std::int64_t>()]);

    // paged_answer returns text, so it is parsed back and the paging fields are copied under meta
    // together with the filtered total.
    auto answer = Json::parse(http::paged_answer(rows.dump(), static_cast<std::int64_t>(rows.size()), page, total));
    answer["meta"] = { { "current_page", answer["current_page"] }, { "last_page", answer["last_page"] },
        { "per_page", answer["per_page"] }, { "total", total } };
    answer["totals"] = sums;
    response.json(200, answer);
}

void show_bill(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = call.request.path_id("id");
    if (!id)
        throw ApiError::not_found();
    auto stmt = call.db.prepare("SELECT " + BILL_COLUMNS + BILL_FROM + "WHERE b.id = ? AND b.tenant_id = ?");
    // The first parameter fills STATUS_SQL's placeholder in the select list.
    stmt.bind_all({ today_text(context), *id, call.tenant.tenant_id });
    // Another apartment's bill is as unknown to a resident as a bill that does not exist.
    if (!stmt.step() || (!reads_every_apartment(call, BILLS_MODULE) && !holds_apartment(call, stmt.int64(3))))
        throw ApiError::not_found();
    auto bill = bill_json(stmt);
    // The item map always has this id, because line_items_of seeds an entry for every requested
    // bill.
    bill["line_items"] = std::move(line_items_of(call, { *id })[*id]);
    response.json(200, { { "data", bill } });
}

// The bill as one A4 page, for the same readers as the bill itself.
void bill_pdf_file(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = call.request.path_id("id");
    if (!id)
        throw ApiError::not_found();
    auto stmt = call.db.prepare("SELECT " + BILL_COLUMNS + BILL_FROM + "WHERE b.id = ? AND b.tenant_id = ?");
    stmt.bind_all({ today_text(context), *id, call.tenant.tenant_id });
    // The same rule as show_bill: a bill the reader may not see answers 404, not 403.
    if (!stmt.step() || (!reads_every_apartment(call, BILLS_MODULE) && !holds_apartment(call, stmt.int64(3))))
        throw ApiError::not_found();
    auto const identity = tenancy::load_identity(call.db, call.tenant.tenant_id);
    // The printed totals are the bill's stored figures; nothing is recomputed from the lines.
    BillPdfData bill { .association = call.tenant.tenant_name,
        .fiscal_code = identity.fiscal_code,
        .address = tenancy::printed_address(call.db, call.tenant.tenant_id, identity),
        .account = identity.account_line(),
        .apartment_number = stmt.text(4),
        .building = stmt.text(5),
        .staircase = stmt.text(6),
        .year = static_cast<int>(stmt.int64(1)),
        .month = static_cast<int>(stmt.int64(2)),
        .issue_date = stmt.text(8),
        .due_date = stmt.text(9),
        .expenses = stmt.int64(10),
        .repair_fund = stmt.int64(11),
        .rolling_fund = stmt.int64(12),
        .brought_forward = stmt.int64(13),
        .penalties = stmt.int64(14),
        .total_due = stmt.int64(15),
        .paid = stmt.int64(16),
        .to_pay = stmt.int64(17),
        .lines = {} };
    // Unit and method are coalesced to empty strings because BillPdfLine holds them as plain
    // strings. Quantity and unit price stay nullable, and line_detail needs both to print quantity
    // × price.
    auto lines = call.db.prepare("SELECT description, category_name, quantity, COALESCE(unit, ''), unit_price, "
                                 "COALESCE(distribution_method, ''), amount FROM bill_line_items "
                                 "WHERE bill_id = ? AND tenant_id = ? ORDER BY sort_order, id");
    lines.bind_all({ *id, call.tenant.tenant_id });
    while (lines.step()) {
        auto optional_int = [&lines](int column) {
            return lines.is_null(column) ? std::nullopt : std::optional<std::int64_t>(lines.int64(column));
        };
        bill.lines.push_back({ lines.text(0), lines.text(1), optional_int(2), lines.text(3), optional_int(4),
            lines.text(5), lines.int64(6) });
    }
    response.status = 200;
    response.content_type = "application/pdf";
    response.body = bill_pdf(bill);
    // The name holds only letters, digits, dashes and fixed parts, so it sits inside the quotes
    // without escaping.
    response.set_header("Content-Disposition",
        "attachment; filename=\"" + bill_pdf_file_name(bill.apartment_number, bill.year, bill.month) + "\"");
}

// ---- The apartment's account ----

std::int64_t visible_apartment(TenantRequest& call)
{
    // A missing id, an apartment of another tenant and an apartment the reader does not hold all
    // answer 404.
    auto const id = call.request.path_id("id");
    if (!id
        || !call.db.query_int("SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ?", { *id, call.tenant.tenant_id })
        || (!reads_every_apartment(call, APARTMENTS_MODULE) && !holds_apartment(call, *id)))
        throw ApiError::not_found();
    return *id;
}

struct BillCharges {
    int year = 0;
    int month = 0;
    std::string issue_date;
    std::int64_t expenses = 0;
    std::int64_t repair_fund = 0;
    std::int64_t rolling_fund = 0;
    std::int64_t brought = 0;
    std::int64_t penalties = 0;
    std::int64_t total_due = 0;
    std::int64_t paid = 0;
    std::int64_t to_pay = 0;
    // Set when the bill was superseded, meaning its unpaid rest moved to the superseding bill.
    bool carried = false;
};

std::vector<BillCharges> bills_of_apartment(TenantRequest& call, std::int64_t apartment_id)
{
    // Bills come oldest first, with id breaking ties within a month.
    auto stmt = call.db.prepare(
        "SELECT period_year, period_month, issue_date, total_amount, repair_fund, rolling_fund, "
        "balance_brought_forward, penalties, total_due, total_paid, amount_to_pay, superseded_by_id IS NOT NULL "
        "FROM bills WHERE tenant_id = ? AND apartment_id = ? ORDER BY period_year, period_month, id");
    stmt.bind_all({ call.tenant.tenant_id, apartment_id });
    std::vector<BillCharges> bills;
    while (stmt.step())
        bills.push_back({ static_cast<int>(stmt.int64(0)), static_cast<int>(stmt.int64(1)), stmt.text(2), stmt.int64(3),
            stmt.int64(4), stmt.int64(5), stmt.int64(6), stmt.int64(7), stmt.int64(8), stmt.int64(9), stmt.int64(10),
            stmt.int64(11) != 0 });
    return bills;
}

struct ReceiptCredit {
    std::int64_t id = 0;
    std::string date;
    std::string number;
    std::int64_t amount = 0;
    std::string method;
};

// The apartment's issued receipts, oldest first; a cancelled receipt paid nothing.
std::vector<ReceiptCredit> receipts_of_apartment(TenantRequest& call, std::int64_t apartment_id)
{
    // Dates are ISO strings, so ordering them as text is chronological.
    auto stmt = call.db.prepare("SELECT id, receipt_date, receipt_number, amount, payment_method FROM receipts "
                                "WHERE tenant_id = ? AND apartment_id = ? AND status = 'issued' "
                                "ORDER BY receipt_date, id");
    stmt.bind_all({ call.tenant.tenant_id, apartment_id });
    std::vector<ReceiptCredit> receipts;
    while (stmt.step())
        receipts.push_back({ stmt.int64(0), stmt.text(1), stmt.text(2), stmt.int64(3), stmt.text(4) });
    return receipts;
}

std::string period_key_text(int year, int month)
{
    char period[48];
    // Year and month are zero-padded to four and two digits, joined by a dash.
    std::snprintf(period, sizeof period, "%04d-%02d", year % 10000, month % 100);
    return period;
}

// The sheet follows maintenance and penalties; the funds are kept apart, so its balance may differ from the bill's.
void ledger(TenantRequest& call, Response& response)
{
    auto const apartment_id = visible_apartment(call);
    auto const bills = bills_of_apartment(call, apartment_id);
    auto const receipts = receipts_of_apartment(call, apartment_id);
    // Apartments without a register balance count as 0.
    auto const register_balance
        = call.db.query_int("SELECT balance FROM apartments WHERE id = ?", { apartment_id }).value_or(0);
    // The register's balance already holds every bill's new charges and every receipt: what is left is the opening
    // balance.
    std::int64_t opening = register_balance;
    // Charges include the funds here even though the sheet lists only maintenance and penalties.
    // For example, with a register of 500, expenses of 250, a repair fund of 50 and receipts of
    // 200, the opening is 400 and the sheet closes at 450, which is the fund's 50 below the
    // register.
    for (auto const& bill : bills)
        opening -= bill.expenses + bill.repair_fund + bill.rolling_fund + bill.penalties;
    for (auto const& receipt : receipts)
        opening += receipt.amount;
    struct Movement {
        std::string date;
        // Movements are ordered by date first, then by this field, so charges come before payments
        // on the same day.
        int order; // charges before payments of the same day
        std::string description;
        std::int64_t debit;
        std::int64_t credit;
    };
    std::vector<Movement> movements;
    for (auto const& bill : bills) {
        movements.push_back(
            { bill.issue_date, 0, "Întreținere " + month_label(bill.year, bill.month), bill.expenses, 0 });
        if (bill.penalties != 0)
            movements.push_back(
                { bill.issue_date, 0, "Penalizări " + month_label(bill.year, bill.month), bill.penalties, 0 });
    }
    for (auto const& receipt : receipts)
        movements.push_back({ receipt.date, 1, "Chitanța " + receipt.number, 0, receipt.amount });
    // The sort is stable, so charges with equal keys keep the bills' chronological order, with
    // maintenance before its penalties.
    std::ranges::stable_sort(movements,
        [](Movement const& a, Movement const& b) { return std::tie(a.date, a.order) < std::tie(b.date, b.order); });
    std::int64_t balance = opening;
    Json entries = Json::array();
    for (auto const& movement : movements) {
        // The running balance grows with debits and falls with credits, starting from the derived
        // opening.
        balance += movement.debit - movement.credit;
        entries.push_back({ { "date", movement.date }, { "description", movement.description },
            { "debit", money_json(movement.debit) }, { "credit", money_json(movement.credit) },
            { "balance", money_json(balance) } });
    }
    response.json(200,
        { { "data",
            { { "apartment_id", apartment_id }, { "opening_balance", money_json(opening) },
                { "closing_balance", money_json(balance) }, { "entries", entries } } } });
}

std::string method_label(std::string const& method)
{
    // Unknown payment methods are shown as their stored value.
    if (method == "cash")
        return "Numerar";
    if (method == "bank_transfer")
        return "Transfer bancar";
    if (method == "card")
        return "Card";
    return method;
}

void payments_overview(TenantRequest& call, Response& response)
{
    auto const apartment_id = visible_apartment(call);
    auto const bills = bills_of_apartment(call, apartment_id);
    constexpr std::size_t RECENT_MONTHS = 12;
    // Only the last twelve bills are shown, newest first; with 15 bills, first_shown is 3 and i
    // runs from 14 down to 3.
    auto const first_shown = bills.size() > RECENT_MONTHS ? bills.size() - RECENT_MONTHS : 0;
    std::int64_t billed = 0;
    std::int64_t outstanding = 0;
    std::int64_t paid = 0;
    Json months = Json::array();
    for (auto i = bills.size(); i-- > first_shown;) {
        auto const& bill = bills[i];
        // billed sums only the shown bills, while paid and outstanding below cover every bill.
        billed += bill.expenses + bill.repair_fund + bill.rolling_fund + bill.penalties;
        months.push_back({ { "period", period_key_text(bill.year, bill.month) },
            { "components",
                { { "intretinere", money_json(bill.expenses) }, { "restanta", money_json(bill.brought) },
                    { "penalitati", money_json(bill.penalties) }, { "fond_reparatii", money_json(bill.repair_fund) },
                    { "fond_rulment", money_json(bill.rolling_fund) } } },
            { "due", money_json(bill.total_due) }, { "paid", money_json(bill.paid) },
            { "remaining", money_json(bill.carried ? 0 : bill.to_pay) } });
    }
    for (auto const& bill : bills) {
        paid += bill.paid;
        // A carried bill's rest is owed on the bill that carried it.
        if (!bill.carried)
            outstanding += bill.to_pay;
    }
    std::int64_t advance = 0;
    Json payments = Json::array();
    auto const receipts = receipts_of_apartment(call, apartment_id);
    // Receipts are walked newest first, with one allocation query per receipt.
    for (auto i = receipts.size(); i-- > 0;) {
        auto const& receipt = receipts[i];
        auto stmt = call.db.prepare("SELECT b.period_year, b.period_month, ra.amount, ra.bill_id IS NULL "
                                    "FROM receipt_allocations AS ra LEFT JOIN bills AS b ON b.id = ra.bill_id "
                                    "WHERE ra.receipt_id = ? ORDER BY ra.id");
        stmt.bind_all({ receipt.id });
        Json applied = Json::array();
        std::int64_t receipt_advance = 0;
        while (stmt.step()) {
            // An allocation without a bill is an advance; it is summed apart and not listed under
            // applied_to.
            if (stmt.int64(3) != 0) {
                receipt_advance += stmt.int64(2);
                continue;
            }
            applied.push_back(
                { { "period", period_key_text(static_cast<int>(stmt.int64(0)), static_cast<int>(stmt.int64(1))) },
                    { "amount", money_json(stmt.int64(2)) } });
        }
        advance += receipt_advance;
        payments.push_back({ { "date", receipt.date }, { "amount", money_json(receipt.amount) }, { "refunded", false },
            { "method_label", method_label(receipt.method) }, { "receipt_number", receipt.number },
            { "applied_to", applied }, { "advance", money_json(receipt_advance) } });
    }
    response.json(200,
        { { "data",
            { { "totals",
                  { { "paid", money_json(paid) }, { "outstanding", money_json(outstanding) },
                      { "advance", money_json(advance) }, { "billed", money_json(billed) },
                      { "in_funds", money_json(0) } } },
                { "funds", Json::array() }, { "months", months }, { "payments", payments } } } });
}

// ---- Penalties ----

void list_penalties(TenantRequest& call, Response& response)
{
    auto const page = http::page_request(call.request);
    auto const status = call.request.query_value("status");
    auto const search = call.request.query_value("search");
    std::string where = "WHERE p.tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    if (status && !status->empty()) {
        where += " AND p.status = ?";
        params.emplace_back(*status);
    }
    if (search && !search->empty()) {
        where += " AND a.number LIKE ? ESCAPE '\\'";
        std::string pattern;
        for (char const c : *search) {
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
        params.emplace_back("%" + pattern + "%");
    }
    std::string const from = " FROM penalties AS p JOIN apartments AS a ON a.id = p.apartment_id "
                             "LEFT JOIN bills AS b ON b.id = p.bill_id ";
    // In SQLite a comparison gives 0 or 1, so SUM(p.status = 'active') counts the active
    // penalties; like the totals, the summary covers all filtered rows.
    auto summary = call.db.prepare("SELECT COUNT(*), COALESCE(SUM(p.amount), 0), COALESCE(SUM(p.overdue_amount), 0), "
                                   "COALESCE(SUM(p.status = 'active'), 0), "
                                   "COALESCE(SUM(CASE WHEN p.status = 'active' THEN p.amount ELSE 0 END), 0), "
                                   "COALESCE(SUM(p.status = 'waived'), 0), "
                                   "COALESCE(SUM(CASE WHEN p.status = 'waived' THEN p.amount ELSE 0 END), 0)"
        + from + where);
    summary.bind_all(params);
    summary.step();
    auto const total = summary.int64(0);
    Json sums = { { "total_count", total }, { "total_amount", money_json(summary.int64(1)) },
        { "overdue_total", money_json(summary.int64(2)) }, { "active_count", summary.int64(3) },
        { "active_amount", money_json(summary.int64(4)) }, { "waived_count", summary.int64(5) },
        { "waived_amount", money_json(summary.int64(6)) } };

    auto rows_params = params;
    rows_params.insert(rows_params.end(), { page.per_page, page.offset() });
    auto stmt = call.db.prepare("SELECT p.id, p.apartment_id, a.number, b.period_year, b.period_month, p.amount, "
                                "p.overdue_amount, p.days_overdue, p.rate, p.status, p.calculated_at"
        + from + where + " ORDER BY p.calculated_at DESC, p.id DESC LIMIT ? OFFSET ?");
    stmt.bind_all(rows_params);
    Json rows = Json::array();
    while (stmt.step()) {
        // A penalty without a bill gets a null bill_period through the LEFT JOIN.
        auto const period = stmt.is_null(3)
            ? Json(nullptr)
            : Json(month_label(static_cast<int>(stmt.int64(3)), static_cast<int>(stmt.int64(4))));
        rows.push_back({ { "id", stmt.int64(0) }, { "apartment_id", stmt.int64(1) },
            { "apartment_number", stmt.text(2) }, { "bill_period", period }, { "amount", money_json(stmt.int64(5)) },
            { "overdue_amount", money_json(stmt.int64(6)) }, { "days_overdue", stmt.int64(7) },
            { "penalty_rate_percent", money::decimal_json(stmt.int64(8), 4) }, { "status", stmt.text(9) },
            { "calculated_at", stmt.text(10) } });
    }
    auto answer = Json::parse(http::paged_answer(rows.dump(), static_cast<std::int64_t>(rows.size()), page, total));
    answer["summary"] = sums;
    response.json(200, answer);
}

}

void register_bill_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // The handlers keep references to context and consumption, so both must stay alive as long as
    // the routes can run.
    auto const& consumption = meters::stored_consumption();
    registry.declare({ "GET", "/api/v1/bills/generation-checks", GENERATION_MODULE, Access::read(),
        TenantHandler([&consumption](TenantRequest& call, Response& response) {
            generation_checks(call, response, consumption);
        }) });
    registry.declare({ "GET", "/api/v1/bills/generation-status", GENERATION_MODULE, Access::read(),
        TenantHandler(generation_status) });
    registry.declare({ "POST", "/api/v1/bills/generate", GENERATION_MODULE, Access::write(),
        TenantHandler([&context, &consumption](TenantRequest& call, Response& response) {
            generate(call, response, context, consumption);
        }) });
    registry.declare(
        { "POST", "/api/v1/bills/delete-period", GENERATION_MODULE, Access::write(), TenantHandler(delete_period) });
    registry.declare(
        { "GET", "/api/v1/readings/progress", GENERATION_MODULE, Access::read(), TenantHandler(readings_progress) });
    registry.declare(
        { "GET", "/api/v1/reports/monthly-info", GENERATION_MODULE, Access::read(), TenantHandler(monthly_info) });
    // /bills/all needs read access and lists every apartment, while /bills uses own_or_read and
    // narrows to the caller's apartments.
    registry.declare({ "GET", "/api/v1/bills/all", BILLS_MODULE, Access::read(),
        TenantHandler(
            [&context](TenantRequest& call, Response& response) { list_bills(call, response, context, false); }) });
    registry.declare({ "GET", "/api/v1/bills", BILLS_MODULE, Access::own_or_read(),
        TenantHandler(
            [&context](TenantRequest& call, Response& response) { list_bills(call, response, context, true); }) });
    registry.declare(
        { "GET", "/api/v1/bills/{id}", BILLS_MODULE, Access::own_or_read(), with_context(context, show_bill) });
    registry.declare(
        { "GET", "/api/v1/bills/{id}/pdf", BILLS_MODULE, Access::own_or_read(), with_context(context, bill_pdf_file) });
    registry.declare(
        { "GET", "/api/v1/apartments/{id}/ledger", APARTMENTS_MODULE, Access::own_or_read(), TenantHandler(ledger) });
    registry.declare({ "GET", "/api/v1/apartments/{id}/payments-overview", APARTMENTS_MODULE, Access::own_or_read(),
        TenantHandler(payments_overview) });
    registry.declare({ "GET", "/api/v1/penalties", PENALTIES_MODULE, Access::read(), TenantHandler(list_penalties) });
}

}
