/*
 * Serves the receipt endpoints of one association: proposing numbers, issuing, listing, showing,
 * printing and cancelling receipts, plus an apartment's debt by category and a fixed list of fund
 * types. Issuing goes through read_submission, which validates the body and splits its items into
 * one main draft plus one draft per fund category. issue then runs inside one transaction: it
 * replays an earlier answer by idempotency key, checks that the month is open and the apartment
 * belongs to the tenant, and assigns or verifies numbers. After that it books each draft with
 * book_receipt and answers through issue_answer. Cancelling checks status and month before calling
 * cancel_receipt. Receipts are always looked up by both id and tenant id.
 */
#include "receipts/ReceiptRoutes.h"

#include "billing/ClosedMonths.h"
#include "http/ApiError.h"
#include "http/Paging.h"
#include "money/Decimal.h"
#include "money/Scaled.h"
#include "receipts/AmountInWords.h"
#include "receipts/DateRange.h"
#include "receipts/ReceiptBook.h"
#include "receipts/ReceiptPdf.h"
#include "tenancy/AssociationIdentity.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/QueryValues.h"

#include <algorithm>
#include <array>
#include <map>
#include <regex>
#include <set>

namespace treplinor::receipts {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "chitante";
constexpr char const* FUNDS_MODULE = "fonduri";
// Upper bound applied to whatever page size the client asks for in the list.
constexpr std::int64_t MAX_RECEIPTS_PER_PAGE = 500;
// Matches the 1 to 50 range named in next_number's error message.
constexpr std::int64_t MAX_PROPOSED = 50;
constexpr char const* AMOUNT_MESSAGE = "Suma trebuie să fie cel puțin 0,01 lei.";
// Shared by the main number, the fund number and every value in `fund_receipt_numbers`.
constexpr std::size_t MAX_NUMBER_LENGTH = 30;

// Amounts are kept as integer bani and converted only when written to JSON.
Json money_json(std::int64_t bani) { return money::Money::from_units(bani).to_json(); }

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

Actor actor_of(TenantRequest const& call, app::ServiceContext const& context)
{
    // The actor carries the caller's user id and the service clock's current time as ISO UTC text.
    return { call.user.id, now_text(context) };
}

FieldSpec const RECEIPT_DATE {
    .name = "receipt_date", .type = FieldType::Date, .required = true, .required_message = "Alege data chitanței."
};
FieldSpec const APARTMENT { .name = "apartment_id",
    .type = FieldType::Reference,
    .references = "apartments",
    .invalid_message = "Apartamentul nu este valid." };
FieldSpec const PAYER { .name = "payer_name", .required = true, .required_message = "Scrie numele plătitorului." };
// The bounds correspond to 1 and 9,999,999,999 bani, the same range read_items enforces per item.
// The parsed value is compared with item totals in bani.
FieldSpec const AMOUNT {
    .name = "amount", .type = FieldType::Money, .min = "0.01", .max = "99999999.99", .invalid_message = AMOUNT_MESSAGE
};
FieldSpec const DESCRIPTION { .name = "description",
    .required = true,
    .max_length = 500,
    .required_message = "Scrie o explicație pentru chitanță." };
// Payment method is limited to these three keys, the ones method_label in the PDF code knows.
FieldSpec const METHOD { .name = "payment_method",
    .type = FieldType::Choice,
    .choices = { "cash", "bank_transfer", "card" },
    .default_value = "cash" };
FieldSpec const NUMBER { .name = "receipt_number", .max_length = MAX_NUMBER_LENGTH };
FieldSpec const NUMBER_FOND { .name = "receipt_number_fond", .max_length = MAX_NUMBER_LENGTH };
FieldSpec const CANCEL_REASON { .name = "cancelled_reason", .max_length = 500, .multi_line = true };

// Same prefix rule the PDF labels use for fund categories.
bool is_fund(std::string const& category) { return category.starts_with("fond_"); }

// ---- Answers ----

std::string const RECEIPT_COLUMNS
    = "r.id, r.receipt_number, r.receipt_date, r.apartment_id, a.number, s.name, r.payer_name, r.amount, "
      "r.payment_method, r.status, r.description, r.type, r.cancelled_at, r.cancelled_reason";
std::string const RECEIPT_FROM = " FROM receipts AS r LEFT JOIN apartments AS a ON a.id = r.apartment_id "
                                 "LEFT JOIN staircases AS s ON s.id = a.staircase_id ";

// Column positions follow RECEIPT_COLUMNS. The apartment object is emitted only when
// `apartment_id` is set, and its staircase is null when the left join found none.
Json receipt_row_json(db::Statement& row)
{
    Json apartment = nullptr;
    if (!row.is_null(3))
        apartment = { { "number", row.text(4) },
            { "staircase", row.is_null(5) ? Json(nullptr) : Json { { "name", row.text(5) } } } };
    return { { "id", row.int64(0) }, { "receipt_number", row.text(1) }, { "receipt_date", row.text(2) },
        { "apartment_id", row.is_null(3) ? Json(nullptr) : Json(row.int64(3)) }, { "apartment", apartment },
        { "payer_name", row.text(6) }, { "amount", money_json(row.int64(7)) }, { "payment_method", row.text(8) },
        { "status", row.text(9) } };
}

Json receipt_detail(db::Connection& db, std::int64_t tenant_id, std::int64_t id)
{
    // A receipt of another tenant is reported as not found, the same as a missing one.
    auto stmt = db.prepare("SELECT " + RECEIPT_COLUMNS + RECEIPT_FROM + "WHERE r.id = ? AND r.tenant_id = ?");
    stmt.bind_all({ id, tenant_id });
    if (!stmt.step())
        throw ApiError::not_found();
    auto receipt = receipt_row_json(stmt);
    auto const optional_text
        = [&stmt](int column) { return stmt.is_null(column) ? Json(nullptr) : Json(stmt.text(column)); };
    receipt["amount_in_words"] = amount_in_words(stmt.int64(7));
    receipt["description"] = optional_text(10);
    receipt["type"] = stmt.text(11);
    receipt["cancelled_at"] = optional_text(12);
    receipt["cancelled_reason"] = optional_text(13);

    Json items = Json::array();
    auto lines = db.prepare("SELECT category, amount FROM receipt_line_items WHERE receipt_id = ? ORDER BY id");
    lines.bind_all({ id });
    // Line items keep their insertion order through `ORDER BY id`.
    while (lines.step())
        items.push_back({ { "category", lines.text(0) }, { "amount", money_json(lines.int64(1)) } });
    receipt["line_items"] = items;

    Json applied = Json::array();
    std::int64_t advance = 0;
    auto allocations = db.prepare("SELECT ra.bill_id, b.period_year, b.period_month, ra.amount "
                                  "FROM receipt_allocations AS ra LEFT JOIN bills AS b ON b.id = ra.bill_id "
                                  "WHERE ra.receipt_id = ? ORDER BY ra.id");
    allocations.bind_all({ id });
    while (allocations.step()) {
        // An allocation with no bill is money kept as an advance. All such rows are summed into
        // one `advance` figure rather than listed.
        if (allocations.is_null(0)) {
            advance += allocations.int64(3);
            continue;
        }
        applied.push_back({ { "bill_id", allocations.int64(0) },
            { "period",
                billing::month_label(static_cast<int>(allocations.int64(1)), static_cast<int>(allocations.int64(2))) },
            { "amount", money_json(allocations.int64(3)) } });
    }
    receipt["applied_to"] = applied;
    receipt["advance"] = money_json(advance);
    return receipt;
}

// ---- Numbering ----

void next_number(TenantRequest& call, Response& response)
{
    http::ValidationErrors errors;
    // `count` is optional; when absent a single number is proposed.
    auto const count = validation::query_integer(
        call.request, "count", 1, MAX_PROPOSED, "Numărul cerut este între 1 și 50.", errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const numbers = next_numbers(call.db, call.tenant.tenant_id, static_cast<std::size_t>(count.value_or(1)));
    // The numbers are sent both at the top level and under `data`.
    response.json(200, { { "numbers", numbers }, { "data", { { "numbers", numbers } } } });
}

// ---- Issuing ----

struct Submission {
    ReceiptDraft main; // items empty when everything went on fund receipts
    std::vector<ReceiptDraft> funds;
    // Sum of all item amounts in bani, across main and fund items.
    std::int64_t total = 0;
};

std::vector<ReceiptItem> read_items(BodyReader& body, std::optional<std::int64_t> amount)
{
    auto& errors = body.errors();
    std::vector<ReceiptItem> items;
    // Without an `items` field, the whole `amount` becomes one "intretinere" item. If `amount` is
    // also missing, the list stays empty and read_submission has already recorded the error.
    if (!body.sent("items") || body.body()["items"].is_null()) {
        if (amount)
            items.push_back({ "intretinere", *amount });
        return items;
    }
    auto const& sent = body.body()["items"];
    // Between 1 and 50 items are accepted; anything else is one error on `items` and no items.
    if (!sent.is_array() || sent.empty() || sent.size() > 50) {
        errors.add("items", "Alege cel puțin o categorie de încasat.");
        return items;
    }
    // A category key starts with a lowercase letter, followed by at most 49 lowercase letters,
    // digits or underscores.
    static std::regex const CATEGORY(R"(^[a-z][a-z0-9_]{0,49}$)");
    std::set<std::string> seen;
    // Invalid items are skipped with an error under their index, such as "items.2.amount", so
    // every faulty item is reported at once.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        auto const& item = sent[i];
        auto const prefix = "items." + std::to_string(i) + ".";
        if (!item.is_object() || !item.contains("category") || !item["category"].is_string()
            || !std::regex_match(item["category"].get<std::string>(), CATEGORY)) {
            errors.add(prefix + "category", "Categoria nu este validă.");
            continue;
        }
        auto const category = item["category"].get<std::string>();
        // A category may appear only once, so each fund gets at most one fund receipt.
        if (!seen.insert(category).second) {
            errors.add(prefix + "category", "Categoria apare de două ori.");
            continue;
        }
        // A missing amount is treated like an unparsable one, so both get the same message. Refuse
        // rounding rejects values with more than two decimals instead of rounding them.
        auto const parsed = item.contains("amount")
            ? money::decimal_from_json(item["amount"], 2, money::Rounding::Refuse)
            : money::DecimalUnits(money::DecimalError::NotANumber);
        auto const* units = std::get_if<std::int64_t>(&parsed);
        if (!units || *units < 1 || *units > 9'999'999'999) {
            errors.add(prefix + "amount", AMOUNT_MESSAGE);
            continue;
        }
        items.push_back({ category, *units });
    }
    return items;
}

// Main categories on one receipt; each fund on its own, as the law on associations asks of fund collections.
Submission read_submission(TenantRequest& call)
{
    BodyReader body(call.request);
    auto const date = body.text(RECEIPT_DATE);
    auto const apartment = body.integer(APARTMENT);
    auto const payer = body.text(PAYER);
    auto const amount = body.integer(AMOUNT);
    auto const description = body.text(DESCRIPTION);
    auto const method = body.text(METHOD);
    auto const number = body.text(NUMBER);
    auto const number_fond = body.text(NUMBER_FOND);
    // Optional per-fund numbers keyed by category key. Values that are not strings or are longer
    // than the limit get an error under that key and are dropped.
    std::map<std::string, std::string> fund_numbers;
    if (body.sent("fund_receipt_numbers") && !body.body()["fund_receipt_numbers"].is_null()) {
        auto const& sent = body.body()["fund_receipt_numbers"];
        if (!sent.is_object()) {
            body.errors().add("fund_receipt_numbers", "Numerele chitanțelor de fond nu sunt valide.");
        } else {
            for (auto const& [category, value] : sent.items()) {
                if (!value.is_string() || value.get<std::string>().size() > MAX_NUMBER_LENGTH) {
                    body.errors().add("fund_receipt_numbers." + category, "Numărul chitanței nu este valid.");
                    continue;
                }
                fund_numbers[category] = value.get<std::string>();
            }
        }
    }
    // The request must carry at least one of `amount` and `items`.
    if (!body.sent("amount") && !body.sent("items"))
        body.errors().add("amount", AMOUNT_MESSAGE);
    auto const items = read_items(body, amount);
    body.finish();

    Submission submission;
    for (auto const& item : items)
        submission.total += item.amount;
    // When both are sent they must agree. For example, amount 150.00 with items 100.00 and 50.00
    // passes, since 15000 equals 10000 plus 5000 bani.
    if (amount && *amount != submission.total)
        throw ApiError::validation("amount", "Totalul nu este egal cu suma categoriilor.");

    ReceiptDraft base;
    base.receipt_date = *date;
    base.apartment_id = apartment;
    base.payer_name = *payer;
    base.payment_method = method.value_or("cash");
    base.description = *description;

    submission.main = base;
    submission.main.type = "intretinere";
    // An empty or absent number leaves the draft blank so issue assigns the next free one.
    if (number && !number->empty())
        submission.main.receipt_number = *number;
    // `receipt_number_fond` applies only to the first fund item in body order, and only when that
    // fund has no entry of its own in `fund_receipt_numbers`. Later funds without a named number
    // are numbered automatically.
    bool first_fund = true;
    for (auto const& item : items) {
        if (!is_fund(item.category)) {
            submission.main.items.push_back(item);
            continue;
        }
        auto fund = base;
        fund.type = item.category;
        fund.items.push_back(item);
        // Every fund draft copies the shared date, apartment, payer, method and description, and
        // carries its single item.
        if (auto const named = fund_numbers.find(item.category); named != fund_numbers.end() && !named->second.empty())
            fund.receipt_number = named->second;
        else if (first_fund && number_fond && !number_fond->empty())
            fund.receipt_number = *number_fond;
        first_fund = false;
        submission.funds.push_back(std::move(fund));
    }
    // A single main category names the receipt.
    if (submission.main.items.size() == 1)
        submission.main.type = submission.main.items.front().category;
    return submission;
}

Json issue_answer(db::Connection& db, std::int64_t tenant_id, std::vector<std::int64_t> const& ids)
{
    Json receipts = Json::array();
    std::int64_t allocated = 0;
    std::int64_t advance = 0;
    std::int64_t cash_entries = 0;
    // Totals are summed over all receipts issued together. Allocations with a bill count as paid
    // to bills, those without count as advance, and only cash book entries of type "income" are
    // counted.
    for (auto const id : ids) {
        receipts.push_back(receipt_detail(db, tenant_id, id));
        allocated += db.query_int("SELECT COALESCE(SUM(amount), 0) FROM receipt_allocations WHERE receipt_id = ? "
                                  "AND bill_id IS NOT NULL",
                           { id })
                         .value_or(0);
        advance += db.query_int("SELECT COALESCE(SUM(amount), 0) FROM receipt_allocations WHERE receipt_id = ? "
                                "AND bill_id IS NULL",
                         { id })
                       .value_or(0);
        cash_entries += db.query_int("SELECT COUNT(*) FROM cash_register_entries WHERE receipt_id = ? "
                                     "AND type = 'income'",
                              { id })
                            .value_or(0);
    }
    // `data` carries the first receipt, or null when there is none. `bank_entries` is always 0 and
    // `warnings` always empty here.
    return { { "receipts", receipts }, { "data", receipts.empty() ? Json(nullptr) : receipts.front() },
        { "summary",
            { { "count", receipts.size() }, { "cash_entries", cash_entries }, { "bank_entries", 0 },
                { "allocated_to_bills", money_json(allocated) }, { "advance", money_json(advance) },
                { "warnings", Json::array() } } } };
}

// The receipts an earlier submission with this key issued, oldest first.
std::vector<std::int64_t> receipts_of_key(db::Connection& db, std::int64_t tenant_id, std::string const& key)
{
    std::vector<std::int64_t> ids;
    // Ordering by id returns the receipts in the order they were booked.
    auto stmt = db.prepare("SELECT id FROM receipts WHERE tenant_id = ? AND idempotency_key = ? ORDER BY id");
    stmt.bind_all({ tenant_id, key });
    while (stmt.step())
        ids.push_back(stmt.int64(0));
    return ids;
}

void issue(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // The key is optional, but if sent it must be 1 to 200 characters; otherwise the request fails
    // before the body is read.
    auto const key = call.request.header("idempotency-key");
    if (key && (key->empty() || key->size() > 200))
        throw ApiError::bad_request("Cheia de idempotență nu este validă.");
    // The body is validated before the transaction starts, so invalid requests never take the
    // write lock.
    auto submission = read_submission(call);
    auto const tenant_id = call.tenant.tenant_id;

    // BEGIN IMMEDIATE serialises issuing: two clients never compute the same free number.
    db::Transaction transaction(call.db);
    // A repeated key books nothing and returns the earlier receipts with 200, while a fresh issue
    // returns 201. The lookup runs inside the transaction, so two concurrent requests with one key
    // cannot both book.
    if (key) {
        if (auto const earlier = receipts_of_key(call.db, tenant_id, *key); !earlier.empty()) {
            response.json(200, issue_answer(call.db, tenant_id, earlier));
            return;
        }
    }
    // The date is already a validated YYYY-MM-DD date. All drafts share it, so one closed-month
    // check covers every receipt in the submission.
    auto const year = std::stoi(submission.main.receipt_date.substr(0, 4));
    auto const month = std::stoi(submission.main.receipt_date.substr(5, 2));
    billing::ensure_month_open(call.db, tenant_id, year, month);
    // The reference check on the field only validated the value's form; this query also requires
    // the apartment to belong to this tenant.
    if (submission.main.apartment_id
        && !call.db.query_int(
            "SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ?", { *submission.main.apartment_id, tenant_id }))
        throw ApiError::validation("apartment_id", "Apartamentul nu este valid.");

    // The main receipt is issued only when it has main items, so an all-fund submission issues
    // only fund receipts. The main draft, when present, always comes first and funds follow in
    // item order.
    std::vector<ReceiptDraft*> drafts;
    if (!submission.main.items.empty())
        drafts.push_back(&submission.main);
    for (auto& fund : submission.funds)
        drafts.push_back(&fund);

    // Numbers the user wrote must be free and distinct; the others take the next free ones.
    std::set<std::string> chosen;
    for (auto const* draft : drafts) {
        if (draft->receipt_number.empty())
            continue;
        // Errors point to the field the number came from. A fund number that came from
        // `receipt_number_fond` is still reported under `fund_receipt_numbers.<type>`.
        auto const field
            = draft == &submission.main ? std::string("receipt_number") : "fund_receipt_numbers." + draft->type;
        if (!chosen.insert(draft->receipt_number).second)
            throw ApiError::validation(field, "Chitanțele trebuie să aibă numere diferite.");
        if (number_taken(call.db, tenant_id, draft->receipt_number))
            throw ApiError::validation(field, "Numărul de chitanță " + draft->receipt_number + " este deja folosit.");
    }
    std::size_t missing = 0;
    for (auto const* draft : drafts)
        missing += draft->receipt_number.empty() ? 1 : 0;
    // Asking for as many extra numbers as were chosen by hand, and then dropping those, still
    // leaves at least one free number per blank draft. For example, with two blank drafts and a
    // chosen "105", three are proposed; if "105" is among them, two remain.
    auto free_numbers = next_numbers(call.db, tenant_id, missing + chosen.size());
    std::erase_if(free_numbers, [&chosen](std::string const& number) { return chosen.contains(number); });
    std::size_t next_free = 0;
    for (auto* draft : drafts) {
        if (draft->receipt_number.empty())
            draft->receipt_number = free_numbers.at(next_free++);
        // Every draft stores the same key, so a replay finds all receipts of the submission.
        draft->idempotency_key = key;
    }

    auto const actor = actor_of(call, context);
    std::vector<std::int64_t> ids;
    ids.reserve(drafts.size());
    // Each draft is booked in order inside the same transaction. Any failure leaves the
    // transaction uncommitted, so no partial submission is kept.
    for (auto const* draft : drafts)
        ids.push_back(book_receipt(call.db, tenant_id, *draft, actor).receipt_id);
    // The answer is read before commit, inside the same transaction that wrote it.
    auto answer = issue_answer(call.db, tenant_id, ids);
    transaction.commit();
    response.json(201, answer);
}

// ---- Reading ----

void list_receipts(TenantRequest& call, Response& response)
{
    auto page = http::page_request(call.request);
    // Page size is capped here, after the paging helper has read the request.
    page.per_page = std::min(page.per_page, MAX_RECEIPTS_PER_PAGE);
    auto const range = query_date_range(call.request);
    http::ValidationErrors errors;
    auto const apartment
        = validation::query_integer(call.request, "apartment_id", 1, INT64_MAX, "Apartamentul nu este valid.", errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    std::string where = "WHERE r.tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    restrict_to_range(range, "r.receipt_date", where, params);
    if (apartment) {
        where += " AND r.apartment_id = ?";
        params.emplace_back(*apartment);
    }
    // The total is counted with the same filter before LIMIT and OFFSET are appended to the
    // parameters.
    auto const total = call.db.query_int("SELECT COUNT(*)" + RECEIPT_FROM + where, params).value_or(0);
    params.insert(params.end(), { page.per_page, page.offset() });
    auto stmt = call.db.prepare("SELECT " + RECEIPT_COLUMNS + RECEIPT_FROM + where
        + " ORDER BY r.receipt_date DESC, r.id DESC LIMIT ? OFFSET ?");
    stmt.bind_all(params);
    Json rows = Json::array();
    while (stmt.step())
        rows.push_back(receipt_row_json(stmt));
    // `paged_answer` produces JSON text, which is parsed back so a `meta` object can repeat the
    // paging fields.
    auto answer = Json::parse(http::paged_answer(rows.dump(), static_cast<std::int64_t>(rows.size()), page, total));
    answer["meta"] = { { "current_page", answer["current_page"] }, { "last_page", answer["last_page"] },
        { "per_page", answer["per_page"] }, { "total", total } };
    response.json(200, answer);
}

void show_receipt(TenantRequest& call, Response& response)
{
    auto const id = call.request.path_id("id");
    if (!id)
        throw ApiError::not_found();
    response.json(200, { { "data", receipt_detail(call.db, call.tenant.tenant_id, *id) } });
}

void receipt_pdf_file(TenantRequest& call, Response& response)
{
    auto const id = call.request.path_id("id");
    auto const tenant_id = call.tenant.tenant_id;
    auto stmt = call.db.prepare(
        "SELECT r.series, r.receipt_number, r.receipt_date, r.payer_name, r.amount, r.payment_method, r.description, "
        "r.status, r.cancelled_at, r.cancelled_reason, a.number, s.name, t.name FROM receipts AS r "
        "JOIN tenants AS t ON t.id = r.tenant_id LEFT JOIN apartments AS a ON a.id = r.apartment_id "
        "LEFT JOIN staircases AS s ON s.id = a.staircase_id WHERE r.id = ? AND r.tenant_id = ?");
    if (!id)
        throw ApiError::not_found();
    stmt.bind_all({ *id, tenant_id });
    if (!stmt.step())
        throw ApiError::not_found();
    // For the PDF, a null column becomes an empty string, which the renderer treats as absent.
    auto const optional_text = [&stmt](int column) { return stmt.is_null(column) ? std::string() : stmt.text(column); };
    ReceiptPdfData receipt;
    receipt.series = stmt.text(0);
    receipt.number = stmt.text(1);
    receipt.date = stmt.text(2);
    receipt.payer = stmt.text(3);
    receipt.amount = stmt.int64(4);
    receipt.payment_method = stmt.text(5);
    receipt.description = optional_text(6);
    // Any status other than "cancelled" prints as a valid receipt.
    receipt.cancelled = stmt.text(7) == "cancelled";
    receipt.cancelled_at = optional_text(8);
    receipt.cancelled_reason = optional_text(9);
    if (!stmt.is_null(10)) {
        receipt.apartment = "Apartamentul " + stmt.text(10);
        // Staircases are mostly named "Scara 1"; a bare "1" still reads as a staircase.
        if (auto const staircase = stmt.is_null(11) ? std::string() : stmt.text(11); !staircase.empty())
            receipt.apartment
                += (staircase.starts_with("Scara") || staircase.starts_with("scara") ? " · " : " · scara ") + staircase;
    }
    // The tenant's name is printed as the issuing association.
    receipt.association = stmt.text(12);

    auto const identity = tenancy::load_identity(call.db, tenant_id);
    receipt.fiscal_code = identity.fiscal_code;
    receipt.address = tenancy::printed_address(call.db, tenant_id, identity);
    auto lines = call.db.prepare("SELECT category, amount FROM receipt_line_items WHERE receipt_id = ? ORDER BY id");
    lines.bind_all({ *id });
    while (lines.step())
        receipt.items.emplace_back(lines.text(0), lines.int64(1));

    response.status = 200;
    response.content_type = "application/pdf";
    response.body = receipt_pdf(receipt);
    // Only letters, digits and dashes reach the quoted file name, so the number cannot break the
    // header.
    response.set_header(
        "Content-Disposition", "attachment; filename=\"" + receipt_pdf_file_name(receipt.number) + "\"");
}

void cancel(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const id = call.request.path_id("id");
    if (!id)
        throw ApiError::not_found();
    BodyReader body(call.request);
    auto reason = body.text(CANCEL_REASON);
    body.finish();
    // A blank reason is stored as no reason.
    if (reason && reason->empty())
        reason.reset();

    db::Transaction transaction(call.db);
    auto stmt = call.db.prepare("SELECT status, receipt_date FROM receipts WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ *id, call.tenant.tenant_id });
    if (!stmt.step())
        throw ApiError::not_found();
    // Cancelling twice is refused instead of undoing the receipt's effects a second time.
    if (stmt.text(0) == "cancelled")
        throw ApiError::validation("status", "Chitanța este deja anulată.");
    auto const date = stmt.text(1);
    // The receipt's own month must still be open, whatever today's date is.
    billing::ensure_month_open(
        call.db, call.tenant.tenant_id, std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)));
    // The reversing cash entry never comes before the receipt it reverses.
    auto const today = std::max(now_text(context).substr(0, 10), date.substr(0, 10));
    cancel_receipt(call.db, call.tenant.tenant_id, *id, reason, today, actor_of(call, context));
    // The answer is read inside the transaction and shows the receipt's cancelled state.
    auto answer = receipt_detail(call.db, call.tenant.tenant_id, *id);
    transaction.commit();
    response.json(200, { { "data", answer } });
}

// ---- The apartment's debt ----

std::int64_t visible_apartment(TenantRequest& call)
{
    auto const id = call.request.path_id("id");
    // Apartments of other tenants are reported as not found, the same as missing ones.
    if (!id
        || !call.db.query_int(
            "SELECT 1 FROM apartments WHERE id = ? AND tenant_id = ?", { *id, call.tenant.tenant_id }))
        throw ApiError::not_found();
    return *id;
}

// What each open bill still owes, by category. Payments settle a bill's arrears first, then its penalties, its
// maintenance and last its funds, so the owed funds are what was not yet paid at all.
void debt_breakdown(TenantRequest& call, Response& response)
{
    auto const apartment_id = visible_apartment(call);
    // Open bills are those not superseded and still owing, oldest period first. The subquery sums
    // what the bills replaced by this one still had to pay.
    auto stmt = call.db.prepare(
        "SELECT b.id, b.balance_brought_forward, b.penalties, b.total_amount, b.rolling_fund, b.repair_fund, "
        "b.total_paid, (SELECT COALESCE(SUM(p.amount_to_pay), 0) FROM bills AS p WHERE p.superseded_by_id = b.id) "
        "FROM bills AS b WHERE b.tenant_id = ? AND b.apartment_id = ? AND b.superseded_by_id IS NULL "
        "AND b.amount_to_pay > 0 ORDER BY b.period_year, b.period_month, b.id");
    stmt.bind_all({ call.tenant.tenant_id, apartment_id });
    // The order in which a bill's payments settle its parts; it must match the column order of
    // `parts` below.
    static constexpr std::array<char const*, 5> ORDER { "restante", "penalitati", "intretinere", "fond_rulment",
        "fond_reparatii" };
    std::map<std::string, std::int64_t> owed;
    bool invariant_broken = false;
    while (stmt.step()) {
        std::array<std::int64_t, 5> const parts { stmt.int64(1), stmt.int64(2), stmt.int64(3), stmt.int64(4),
            stmt.int64(5) };
        auto paid = stmt.int64(6);
        // The arrears a bill carries are exactly the rest of the bills it superseded.
        if (stmt.int64(1) != stmt.int64(7))
            invariant_broken = true;
        for (std::size_t i = 0; i < ORDER.size(); ++i) {
            // Each part takes what it can from the remaining payment, and a negative part settles
            // nothing. For example, with parts 3000, 500, 20000, 1000 and 1000 bani and 10000
            // paid, arrears and penalties are cleared and 6500 goes to maintenance. That leaves
            // 13500 owed on maintenance and both funds owed in full.
            auto const settled = std::clamp<std::int64_t>(paid, 0, std::max<std::int64_t>(parts[i], 0));
            paid -= settled;
            owed[ORDER[i]] += parts[i] - settled;
        }
    }
    Json answer = Json::object();
    std::int64_t total = 0;
    for (auto const* key : { "intretinere", "restante", "penalitati", "fond_rulment", "fond_reparatii" }) {
        // A negative sum in a category is shown as 0 and adds nothing to the total.
        auto const amount = std::max<std::int64_t>(owed[key], 0);
        answer[key] = money_json(amount);
        total += amount;
    }
    answer["total"] = money_json(total);
    answer["confirm_above"] = 5000;
    // Sent to the client as a flag only; breaking the invariant does not change the computed
    // amounts.
    answer["invariant_broken"] = invariant_broken;
    response.json(200, { { "data", answer } });
}

// The funds a receipt can collect for; the association has no fund settings of its own yet.
void fund_types(TenantRequest&, Response& response)
{
    Json const types = Json::array({
        { { "key", "rulment" }, { "name", "Fond de rulment" }, { "is_active", true }, { "sort_order", 1 } },
        { { "key", "reparatii" }, { "name", "Fond de reparații" }, { "is_active", true }, { "sort_order", 2 } },
    });
    response.json(200, { { "data", types } });
}

}

void register_receipt_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // Reads need read access on the receipts module. Issuing and cancelling need write access and
    // the service context, for the clock behind the actor's time and the cancellation date.
    registry.declare({ "GET", "/api/v1/receipts/next-number", MODULE, Access::read(), TenantHandler(next_number) });
    registry.declare({ "GET", "/api/v1/receipts", MODULE, Access::read(), TenantHandler(list_receipts) });
    registry.declare({ "POST", "/api/v1/receipts", MODULE, Access::write(), with_context(context, issue) });
    registry.declare({ "GET", "/api/v1/receipts/{id}", MODULE, Access::read(), TenantHandler(show_receipt) });
    registry.declare({ "GET", "/api/v1/receipts/{id}/pdf", MODULE, Access::read(), TenantHandler(receipt_pdf_file) });
    registry.declare(
        { "POST", "/api/v1/receipts/{id}/cancel", MODULE, Access::write(), with_context(context, cancel) });
    registry.declare(
        { "GET", "/api/v1/apartments/{id}/debt-breakdown", MODULE, Access::read(), TenantHandler(debt_breakdown) });
    // Fund types are registered under the funds module, not the receipts module.
    registry.declare({ "GET", "/api/v1/funds/types", FUNDS_MODULE, Access::read(), TenantHandler(fund_types) });
}

}
