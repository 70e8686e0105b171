/*
 * Serves the cash book and the association's own-income records over HTTP, every query scoped to
 * the caller's tenant. Cash entries are listed by date range, summed into totals and a running
 * balance checked against a cash ceiling, and added one at a time. Adding an entry first checks
 * that its month is open, then may pay part of a provider invoice in the same transaction as the
 * insert. Income records share one filter between listing and per-category totals, and
 * `save_income` handles both create and update from the same field reading. All amounts are whole
 * bani, turned into JSON money by `money_json`.
 */
#include "cashbook/CashbookRoutes.h"

#include "billing/ClosedMonths.h"
#include "http/ApiError.h"
#include "http/Paging.h"
#include "money/Decimal.h"
#include "money/Scaled.h"
#include "receipts/DateRange.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"

#include <algorithm>
#include <cstdio>

namespace treplinor::cashbook {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* CASH_MODULE = "registru-casa";
constexpr char const* INCOME_MODULE = "venituri";
constexpr char const* AMOUNT_MESSAGE = "Suma trebuie să fie cel puțin 0,01 lei.";
// The legal cash ceiling when the association set none: 50.000 lei.
constexpr std::int64_t DEFAULT_CEILING = 5'000'000;
// The cash book caps the page size at 500; the income list takes the page size as requested.
constexpr std::int64_t MAX_ENTRIES_PER_PAGE = 500;

Json money_json(std::int64_t bani) { return money::Money::from_units(bani).to_json(); }
std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

// An absent or empty text is stored as NULL, so blank optional fields read back as null through
// `text_or_null`.
db::Value optional_text(std::optional<std::string> const& value)
{
    return value && !value->empty() ? db::Value(*value) : db::Value(nullptr);
}

Json text_or_null(db::Statement& row, int column)
{
    return row.is_null(column) ? Json(nullptr) : Json(row.text(column));
}

// "99,99": two decimals after a comma, as the screens write lei.
std::string lei_text(std::int64_t bani)
{
    auto const whole = static_cast<long long>(bani / 100);
    auto const cents = static_cast<long long>(bani % 100);
    char text[32];
    std::snprintf(text, sizeof text, "%lld,%02lld", whole, cents);
    return text;
}

// Takes year and month from the first seven characters of a "YYYY-MM-DD" date, which the date
// field has already validated; `ensure_month_open` refuses the write when that month is closed.
void ensure_open(TenantRequest& call, std::string const& date)
{
    billing::ensure_month_open(
        call.db, call.tenant.tenant_id, std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)));
}

// Builds the shared paged answer, then copies its page fields into a `meta` object, with the total
// given here.
Json paged(Json const& rows, http::PageRequest const& page, std::int64_t total)
{
    auto answer = Json::parse(http::paged_answer(rows.dump(), static_cast<std::int64_t>(rows.size()), page, total));
    answer["meta"] = { { "current_page", answer["current_page"] }, { "last_page", answer["last_page"] },
        { "per_page", answer["per_page"] }, { "total", total } };
    return answer;
}

// ---- Cash book ----

FieldSpec const ENTRY_DATE {
    .name = "entry_date", .type = FieldType::Date, .required = true, .required_message = "Alege data operațiunii."
};
FieldSpec const ENTRY_TYPE {
    .name = "type", .type = FieldType::Choice, .required = true, .choices = { "income", "expense" }
};
FieldSpec const DOCUMENT_TYPE {
    .name = "document_type", .required = true, .max_length = 50, .required_message = "Alege tipul documentului."
};
FieldSpec const DOCUMENT_NUMBER { .name = "document_number", .max_length = 100 };
FieldSpec const ENTRY_DESCRIPTION { .name = "description",
    .required = true,
    .max_length = 500,
    .required_message = "Scrie o explicație pentru operațiune." };
FieldSpec const ENTRY_AMOUNT { .name = "amount",
    .type = FieldType::Money,
    .required = true,
    .min = "0.01",
    .max = "99999999.99",
    .required_message = AMOUNT_MESSAGE,
    .invalid_message = AMOUNT_MESSAGE };
FieldSpec const ENTRY_CATEGORY { .name = "category", .max_length = 50 };
FieldSpec const NOTES { .name = "notes", .max_length = 2000, .multi_line = true };
FieldSpec const INVOICE { .name = "provider_invoice_id",
    .type = FieldType::Reference,
    .references = "provider_invoices",
    .invalid_message = "Factura nu este validă." };

// Column order must match the SELECT lists in `list_entries` and `add_entry`: index 9 is the
// invoice, index 10 the receipt.
Json entry_json(db::Statement& row)
{
    return { { "id", row.int64(0) }, { "entry_date", row.text(1) }, { "type", row.text(2) },
        { "amount", money_json(row.int64(3)) }, { "document_type", row.text(4) },
        { "document_number", text_or_null(row, 5) }, { "description", row.text(6) },
        { "category", text_or_null(row, 7) }, { "notes", text_or_null(row, 8) },
        { "provider_invoice_id", row.is_null(9) ? Json(nullptr) : Json(row.int64(9)) },
        { "receipt_id", row.is_null(10) ? Json(nullptr) : Json(row.int64(10)) } };
}

void list_entries(TenantRequest& call, Response& response)
{
    auto page = http::page_request(call.request);
    // Example: a request for 1000 per page returns 500, and the offset is computed from the capped
    // size.
    page.per_page = std::min(page.per_page, MAX_ENTRIES_PER_PAGE);
    auto const range = receipts::query_date_range(call.request);
    std::string where = "WHERE tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    receipts::restrict_to_range(range, "entry_date", where, params);
    // The count uses the same filter before the limit and offset are appended to `params`.
    auto const total = call.db.query_int("SELECT COUNT(*) FROM cash_register_entries " + where, params).value_or(0);
    params.insert(params.end(), { page.per_page, page.offset() });
    auto stmt = call.db.prepare("SELECT id, entry_date, type, amount, document_type, document_number, description, "
                                "category, notes, provider_invoice_id, receipt_id FROM cash_register_entries "
        + where + " ORDER BY entry_date DESC, id DESC LIMIT ? OFFSET ?");
    stmt.bind_all(params);
    Json rows = Json::array();
    while (stmt.step())
        rows.push_back(entry_json(stmt));
    response.json(200, paged(rows, page, total));
}

std::int64_t cash_ceiling(TenantRequest& call)
{
    // An association with no settings row gets the 50.000 lei default.
    return call.db.query_int("SELECT cash_ceiling FROM cash_settings WHERE tenant_id = ?", { call.tenant.tenant_id })
        .value_or(DEFAULT_CEILING);
}

// The balance at the end of the range is everything booked up to its last day, not only the range's movements.
void cash_summary(TenantRequest& call, Response& response)
{
    auto const range = receipts::query_date_range(call.request);
    std::string where = "WHERE tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    receipts::restrict_to_range(range, "entry_date", where, params);
    // Sums income and expense under one condition; with no matching rows COALESCE gives (0, 0).
    auto sums = [&call](std::string const& condition, std::vector<db::Value> const& values) {
        auto stmt = call.db.prepare("SELECT COALESCE(SUM(CASE WHEN type = 'income' THEN amount ELSE 0 END), 0), "
                                    "COALESCE(SUM(CASE WHEN type = 'expense' THEN amount ELSE 0 END), 0) "
                                    "FROM cash_register_entries "
            + condition);
        stmt.bind_all(values);
        stmt.step();
        return std::pair { stmt.int64(0), stmt.int64(1) };
    };
    auto const [income, expense] = sums(where, params);
    std::string until = "WHERE tenant_id = ?";
    std::vector<db::Value> until_params { call.tenant.tenant_id };
    // Only the end of the range is kept, so the balance counts every entry up to that day; without
    // an end date it equals the all-time balance.
    receipts::restrict_to_range({ std::nullopt, range.to }, "entry_date", until, until_params);
    auto const [income_until, expense_until] = sums(until, until_params);
    auto const [income_all, expense_all] = sums("WHERE tenant_id = ?", { call.tenant.tenant_id });
    // `over_ceiling` and `near_ceiling` use this balance at the range's end, while
    // `current_balance` is all entries.
    auto const balance = income_until - expense_until;
    // Example: ceiling 5'000'000 and balance 4'500'000 → 45'000'000 ≥ 45'000'000, so near but not
    // over.
    auto const ceiling = cash_ceiling(call);
    response.json(200,
        { { "data",
            { { "total_income", money_json(income) }, { "total_expense", money_json(expense) },
                { "balance", money_json(balance) }, { "current_balance", money_json(income_all - expense_all) },
                { "cash_ceiling", money_json(ceiling) }, { "over_ceiling", balance > ceiling },
                // Within a tenth of the ceiling, so the cash can be deposited before it is exceeded.
                { "near_ceiling", balance <= ceiling && balance * 10 >= ceiling * 9 } } } });
}

// Income and expense entries both go through here; only an expense may name a provider invoice.
void add_entry(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    BodyReader body(call.request);
    auto const date = body.text(ENTRY_DATE);
    auto const type = body.text(ENTRY_TYPE);
    auto const document_type = body.text(DOCUMENT_TYPE);
    auto const document_number = body.text(DOCUMENT_NUMBER);
    auto const description = body.text(ENTRY_DESCRIPTION);
    auto const amount = body.integer(ENTRY_AMOUNT);
    auto const category = body.text(ENTRY_CATEGORY);
    auto const notes = body.text(NOTES);
    auto const invoice = body.integer(INVOICE);
    body.finish();
    // Checked after `body.finish()`, so it only runs on an otherwise valid body and `type` is set.
    if (invoice && *type != "expense")
        throw ApiError::validation("provider_invoice_id", "Doar o plată poate achita o factură.");

    db::Transaction transaction(call.db);
    // Runs inside the transaction, before the invoice is touched.
    ensure_open(call, *date);
    if (invoice) {
        auto stmt = call.db.prepare("SELECT amount_total - amount_paid, status FROM provider_invoices "
                                    "WHERE id = ? AND tenant_id = ?");
        stmt.bind_all({ *invoice, call.tenant.tenant_id });
        if (!stmt.step() || stmt.text(1) == "cancelled")
            throw ApiError::validation("provider_invoice_id", "Factura nu este validă.");
        // The remainder is clamped at 0, so an invoice already paid in full accepts no payment.
        // Example: total 100'000, paid 60'000 → rest 40'000; an amount of 45'000 is refused with
        // "400,00 lei".
        auto const rest = std::max<std::int64_t>(stmt.int64(0), 0);
        if (*amount > rest)
            throw ApiError::validation(
                "amount", "Suma depășește restul de plată al facturii (" + lei_text(rest) + " lei).");
        // The invoice payment and the entry are in one transaction, so a failure later leaves the
        // invoice unchanged.
        call.db.prepare("UPDATE provider_invoices SET amount_paid = amount_paid + ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ *amount, *invoice, call.tenant.tenant_id })
            .run();
    }
    call.db
        .prepare("INSERT INTO cash_register_entries (tenant_id, entry_date, type, document_type, document_number, "
                 "description, amount, category, notes, provider_invoice_id, created_at, created_by) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ call.tenant.tenant_id, *date, *type, *document_type, optional_text(document_number), *description,
            *amount, optional_text(category), optional_text(notes), invoice ? db::Value(*invoice) : db::Value(nullptr),
            now_text(context), call.user.id })
        .run();
    auto const id = call.db.last_insert_id();
    // The new entry is read back within the transaction so the response has the stored shape
    // `entry_json` expects.
    auto stmt = call.db.prepare("SELECT id, entry_date, type, amount, document_type, document_number, description, "
                                "category, notes, provider_invoice_id, receipt_id FROM cash_register_entries "
                                "WHERE id = ?");
    stmt.bind_all({ id });
    stmt.step();
    auto const entry = entry_json(stmt);
    transaction.commit();
    response.json(201, { { "data", entry } });
}

// ---- Own income ----

FieldSpec const INCOME_DATE {
    .name = "income_date", .type = FieldType::Date, .required = true, .required_message = "Alege data încasării."
};
// When no category is sent the default applies; `save_income` also falls back to "alte_venituri"
// if the value comes back empty.
FieldSpec const INCOME_CATEGORY { .name = "category",
    .type = FieldType::Choice,
    .choices = { "chirii_spatii_comune", "dobanzi", "penalizari", "alte_venituri", "subventii", "sponsorizari" },
    .default_value = "alte_venituri" };
FieldSpec const INCOME_DESCRIPTION {
    .name = "description", .required = true, .max_length = 500, .required_message = "Completează descrierea venitului."
};
FieldSpec const INCOME_AMOUNT { .name = "amount",
    .type = FieldType::Money,
    .required = true,
    .min = "0.01",
    .max = "99999999.99",
    .required_message = "Suma trebuie să fie mai mare decât zero.",
    .invalid_message = "Suma trebuie să fie mai mare decât zero." };
FieldSpec const SOURCE { .name = "source", .max_length = 255 };
FieldSpec const INCOME_DOCUMENT_TYPE { .name = "document_type", .max_length = 50 };
FieldSpec const INCOME_METHOD { .name = "payment_method", .max_length = 50 };
FieldSpec const RECURRING { .name = "is_recurring", .type = FieldType::Boolean };
// The period is optional; `save_income` fills it from the income date when either part is missing.
FieldSpec const PERIOD_YEAR { .name = "period_year", .type = FieldType::Integer, .min = 2000, .max = 2100 };
FieldSpec const PERIOD_MONTH { .name = "period_month", .type = FieldType::Integer, .min = 1, .max = 12 };

// The column order fixes the indices `income_json` reads: 5 is the amount, 9 the recurring flag,
// 10 and 11 the period.
std::string const INCOME_COLUMNS = "id, income_date, category, description, source, amount, document_type, "
                                   "document_number, payment_method, is_recurring, period_year, period_month, notes";

Json income_json(db::Statement& row)
{
    auto const optional_int
        = [&row](int column) { return row.is_null(column) ? Json(nullptr) : Json(row.int64(column)); };
    return { { "id", row.int64(0) }, { "income_date", row.text(1) }, { "category", row.text(2) },
        { "description", row.text(3) }, { "source", text_or_null(row, 4) }, { "amount", money_json(row.int64(5)) },
        { "document_type", text_or_null(row, 6) }, { "document_number", text_or_null(row, 7) },
        { "payment_method", text_or_null(row, 8) }, { "is_recurring", row.int64(9) != 0 },
        { "period_year", optional_int(10) }, { "period_month", optional_int(11) }, { "notes", text_or_null(row, 12) } };
}

Json income_by_id(TenantRequest& call, std::int64_t id)
{
    auto stmt = call.db.prepare("SELECT " + INCOME_COLUMNS + " FROM income_records WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ id, call.tenant.tenant_id });
    if (!stmt.step())
        throw ApiError::not_found();
    return income_json(stmt);
}

// The date range and the optional category filter, shared by `list_income` and `income_summary` so
// both count the same records; an empty category is ignored.
std::pair<std::string, std::vector<db::Value>> income_filter(TenantRequest& call)
{
    auto const range = receipts::query_date_range(call.request);
    std::string where = "WHERE tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    receipts::restrict_to_range(range, "income_date", where, params);
    if (auto const category = call.request.query_value("category"); category && !category->empty()) {
        where += " AND category = ?";
        params.emplace_back(*category);
    }
    return { where, params };
}

void list_income(TenantRequest& call, Response& response)
{
    auto const page = http::page_request(call.request);
    auto [where, params] = income_filter(call);
    auto const total = call.db.query_int("SELECT COUNT(*) FROM income_records " + where, params).value_or(0);
    params.insert(params.end(), { page.per_page, page.offset() });
    auto stmt = call.db.prepare("SELECT " + INCOME_COLUMNS + " FROM income_records " + where
        + " ORDER BY income_date DESC, id DESC LIMIT ? OFFSET ?");
    stmt.bind_all(params);
    Json rows = Json::array();
    while (stmt.step())
        rows.push_back(income_json(stmt));
    response.json(200, paged(rows, page, total));
}

void income_summary(TenantRequest& call, Response& response)
{
    auto const [where, params] = income_filter(call);
    // Categories with no records in range are absent from `by_category` instead of appearing as
    // zero.
    auto stmt = call.db.prepare("SELECT category, COALESCE(SUM(amount), 0), COUNT(*) FROM income_records " + where
        + " GROUP BY category ORDER BY category");
    stmt.bind_all(params);
    Json by_category = Json::object();
    std::int64_t total = 0;
    while (stmt.step()) {
        // The grand total is summed from the groups, so it always equals the sum of `by_category`.
        total += stmt.int64(1);
        by_category[stmt.text(0)] = { { "total", money_json(stmt.int64(1)) }, { "count", stmt.int64(2) } };
    }
    response.json(200, { { "data", { { "total", money_json(total) }, { "by_category", by_category } } } });
}

// One handler for create and update: `creating` picks INSERT or UPDATE, and both bind the same
// field values in the same order.
void save_income(TenantRequest& call, Response& response, app::ServiceContext const& context, bool creating)
{
    std::optional<std::int64_t> id;
    // On update the record must belong to the caller's tenant; otherwise it is a 404 before the
    // body is read.
    if (!creating) {
        id = call.request.path_id("id");
        if (!id
            || !call.db.query_int(
                "SELECT 1 FROM income_records WHERE id = ? AND tenant_id = ?", { *id, call.tenant.tenant_id }))
            throw ApiError::not_found();
    }
    BodyReader body(call.request);
    auto const date = body.text(INCOME_DATE);
    auto const category = body.text(INCOME_CATEGORY);
    auto const description = body.text(INCOME_DESCRIPTION);
    auto const amount = body.integer(INCOME_AMOUNT);
    auto const source = body.text(SOURCE);
    auto const document_type = body.text(INCOME_DOCUMENT_TYPE);
    auto const document_number = body.text(DOCUMENT_NUMBER);
    auto const method = body.text(INCOME_METHOD);
    auto const recurring = body.boolean(RECURRING);
    auto year = body.integer(PERIOD_YEAR);
    auto month = body.integer(PERIOD_MONTH);
    auto const notes = body.text(NOTES);
    body.finish();
    // The period defaults to the month the money came in.
    if (!year || !month) {
        year = std::stoll(date->substr(0, 4));
        month = std::stoll(date->substr(5, 2));
    }
    auto const now = now_text(context);
    // Bound in the column order shared by the INSERT and the UPDATE; `now` is the last value,
    // which is `updated_at` in both.
    std::vector<db::Value> values { *date, category.value_or("alte_venituri"), *description, optional_text(source),
        *amount, optional_text(document_type), optional_text(document_number), optional_text(method),
        std::int64_t { recurring ? 1 : 0 }, *year, *month, optional_text(notes), now };
    if (creating) {
        // For an insert the tenant goes first and a second `now` follows for `updated_at`, with
        // the first `now` filling `created_at`.
        values.insert(values.begin(), call.tenant.tenant_id);
        values.push_back(now);
        call.db
            .prepare("INSERT INTO income_records (tenant_id, income_date, category, description, source, amount, "
                     "document_type, document_number, payment_method, is_recurring, period_year, period_month, notes, "
                     "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .bind_all(values)
            .run();
        id = call.db.last_insert_id();
    } else {
        // For an update the id and tenant fill the WHERE clause after the SET values.
        values.insert(values.end(), { *id, call.tenant.tenant_id });
        call.db
            .prepare("UPDATE income_records SET income_date = ?, category = ?, description = ?, source = ?, "
                     "amount = ?, document_type = ?, document_number = ?, payment_method = ?, is_recurring = ?, "
                     "period_year = ?, period_month = ?, notes = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all(values)
            .run();
    }
    // The response reads the record back, so it carries stored values such as the filled-in
    // period.
    response.json(creating ? 201 : 200, { { "data", income_by_id(call, *id) } });
}

void delete_income(TenantRequest& call, Response& response)
{
    auto const id = call.request.path_id("id");
    if (!id)
        throw ApiError::not_found();
    call.db.prepare("DELETE FROM income_records WHERE id = ? AND tenant_id = ?")
        .bind_all({ *id, call.tenant.tenant_id })
        .run();
    // No deleted row means the id is unknown or belongs to another association; both answer 404.
    if (call.db.changes() == 0)
        throw ApiError::not_found();
    response.json(200, { { "data", { { "id", *id }, { "deleted", true } } } });
}

}

void register_cashbook_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    registry.declare({ "GET", "/api/v1/cash-register", CASH_MODULE, Access::read(), TenantHandler(list_entries) });
    registry.declare(
        { "GET", "/api/v1/cash-register/summary", CASH_MODULE, Access::read(), TenantHandler(cash_summary) });
    registry.declare(
        { "POST", "/api/v1/cash-register", CASH_MODULE, Access::write(), with_context(context, add_entry) });
    registry.declare({ "GET", "/api/v1/income", INCOME_MODULE, Access::read(), TenantHandler(list_income) });
    registry.declare({ "GET", "/api/v1/income/summary", INCOME_MODULE, Access::read(), TenantHandler(income_summary) });
    // The lambdas capture `context` by reference, so it must outlive the registry's handlers.
    registry.declare({ "POST", "/api/v1/income", INCOME_MODULE, Access::write(),
        TenantHandler(
            [&context](TenantRequest& call, Response& response) { save_income(call, response, context, true); }) });
    registry.declare({ "PUT", "/api/v1/income/{id}", INCOME_MODULE, Access::write(),
        TenantHandler(
            [&context](TenantRequest& call, Response& response) { save_income(call, response, context, false); }) });
    registry.declare({ "DELETE", "/api/v1/income/{id}", INCOME_MODULE, Access::write(), TenantHandler(delete_income) });
}

}
