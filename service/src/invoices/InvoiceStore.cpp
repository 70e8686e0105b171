/*
 * Reads and writes one tenant's provider invoices in the provider_invoices table and turns them
 * into JSON answers. Every read goes through one SELECT that joins the provider and category names
 * and sums the invoice's distribution lines. read_invoice maps the columns by position, so the
 * column order of SELECT_INVOICE and read_invoice must change together, and field_values must
 * match the column order of the INSERT and UPDATE texts. schedule_of and counts_in_month decide
 * which months an invoice's amount is spread over and whether it counts in a given month.
 */
#include "invoices/InvoiceStore.h"

#include "distribution/Areas.h"
#include "distribution/MonthDistributor.h"
#include "money/Scaled.h"

#include <cctype>
#include <type_traits>

namespace treplinor::invoices {

using distribution::id_list_text;
using distribution::parse_id_list;
using nlohmann::json;

namespace {

// The query ends with "WHERE i.tenant_id = ?", so the tenant id is always the first bound value
// and every appended condition starts with " AND" or " ORDER BY". The LEFT JOIN with COALESCE
// gives a total and count of 0 to an invoice that has no distribution lines.
constexpr char const* SELECT_INVOICE
    = "SELECT i.id, i.provider_id, i.expense_category_id, i.invoice_number, i.period_year, i.period_month, "
      "i.issue_date, i.due_date, i.amount_total, i.amount_paid, i.status, i.notes, i.document_path, i.staircase_ids, "
      "i.excluded_apartment_ids, i.eligible_units, i.distribution_months, i.distribution_start_year, "
      "i.distribution_start_month, i.hold_until, i.is_held, i.split_of_id, i.split_label, p.name, c.name, "
      "c.distribution_method, COALESCE(l.total, 0), COALESCE(l.count, 0), i.created_at "
      "FROM provider_invoices AS i JOIN providers AS p ON p.id = i.provider_id "
      "JOIN expense_categories AS c ON c.id = i.expense_category_id "
      "LEFT JOIN (SELECT invoice_id, SUM(amount) AS total, COUNT(*) AS count FROM distribution_lines "
      "GROUP BY invoice_id) AS l ON l.invoice_id = i.id WHERE i.tenant_id = ?";

std::optional<std::string> optional_text(db::Statement const& stmt, int column)
{
    return stmt.is_null(column) ? std::nullopt : std::optional(stmt.text(column));
}

std::optional<std::int64_t> optional_int(db::Statement const& stmt, int column)
{
    return stmt.is_null(column) ? std::nullopt : std::optional(stmt.int64(column));
}

// Positions 0 to 28 follow SELECT_INVOICE. Staircase and excluded-apartment lists are stored as
// text and parsed back. A NULL distribution start year or month leaves that field unset.
Invoice read_invoice(db::Statement const& s)
{
    Invoice invoice;
    invoice.id = s.int64(0);
    auto& f = invoice.fields;
    f.provider_id = s.int64(1);
    f.expense_category_id = s.int64(2);
    f.invoice_number = s.text(3);
    f.period_year = static_cast<int>(s.int64(4));
    f.period_month = static_cast<int>(s.int64(5));
    f.issue_date = s.text(6);
    f.due_date = optional_text(s, 7);
    f.amount_total = s.int64(8);
    f.amount_paid = s.int64(9);
    f.status = s.text(10);
    f.notes = optional_text(s, 11);
    f.document_path = optional_text(s, 12);
    f.staircase_ids = parse_id_list(s.text(13));
    f.excluded_apartment_ids = parse_id_list(s.text(14));
    f.eligible_units = optional_int(s, 15);
    f.distribution_months = static_cast<int>(s.int64(16));
    if (auto const year = optional_int(s, 17))
        f.distribution_start_year = static_cast<int>(*year);
    if (auto const month = optional_int(s, 18))
        f.distribution_start_month = static_cast<int>(*month);
    f.hold_until = optional_text(s, 19);
    f.is_held = s.int64(20) != 0;
    f.split_of_id = optional_int(s, 21);
    f.split_label = optional_text(s, 22);
    invoice.provider_name = s.text(23);
    invoice.category_name = s.text(24);
    invoice.category_method = s.text(25);
    invoice.lines_total = s.int64(26);
    invoice.line_count = s.int64(27);
    invoice.created_at = s.text(28);
    return invoice;
}

// The condition is pasted after the WHERE clause as it is, and params bind in order, so their
// first value must be the tenant id.
std::vector<Invoice> select_invoices(
    db::Connection& db, std::string const& condition, std::vector<db::Value> const& params)
{
    auto stmt = db.prepare(std::string(SELECT_INVOICE) + condition);
    stmt.bind_all(params);
    std::vector<Invoice> invoices;
    while (stmt.step())
        invoices.push_back(read_invoice(stmt));
    return invoices;
}

// An empty optional becomes SQL NULL. Strings stay strings, and any other type, such as int, is
// widened to a 64-bit integer.
template<typename T>
db::Value nullable(std::optional<T> const& value)
{
    if (!value)
        return nullptr;
    if constexpr (std::is_same_v<T, std::string>)
        return *value;
    else
        return static_cast<std::int64_t>(*value);
}

// The 22 values follow the column order shared by the INSERT and the UPDATE below. is_held is
// stored as 0 or 1.
std::vector<db::Value> field_values(InvoiceFields const& f)
{
    return { f.provider_id, f.expense_category_id, f.invoice_number, std::int64_t { f.period_year },
        std::int64_t { f.period_month }, f.issue_date, nullable(f.due_date), f.amount_total, f.amount_paid, f.status,
        nullable(f.notes), nullable(f.document_path), id_list_text(f.staircase_ids),
        id_list_text(f.excluded_apartment_ids), nullable(f.eligible_units), std::int64_t { f.distribution_months },
        nullable(f.distribution_start_year), nullable(f.distribution_start_month), nullable(f.hold_until),
        std::int64_t { f.is_held }, nullable(f.split_of_id), nullable(f.split_label) };
}

// Amounts are kept as integer minor units and converted to the money JSON shape here.
json money_json(std::int64_t bani) { return money::Money::from_units(bani).to_json(); }

}

// A start month stored on the invoice is used only when the invoice spreads over more than one
// month and both start fields are set. Otherwise the schedule starts at the billing period.
// Example: distribution_months 3, start month 11 and period month 10 start at month 11. With
// distribution_months 1, the start fields are ignored.
InvoiceSchedule schedule_of(InvoiceFields const& fields)
{
    bool const has_start
        = fields.distribution_months > 1 && fields.distribution_start_year && fields.distribution_start_month;
    return { has_start ? *fields.distribution_start_year : fields.period_year,
        has_start ? *fields.distribution_start_month : fields.period_month, fields.distribution_months,
        fields.amount_total };
}

// A hold counts as over when hold_until sorts before the first day of the next month, so a hold
// that ends within the month still lets the invoice count there. The comparison is on text, so
// both dates need the same ISO form. Month 12 rolls over to month 1 of the next year.
bool counts_in_month(InvoiceFields const& fields, int year, int month)
{
    if (fields.status == "cancelled" || fields.is_held)
        return false;
    auto const next_month_start = distribution::first_day_of(month == 12 ? year + 1 : year, month % 12 + 1);
    return !fields.hold_until || *fields.hold_until < next_month_start;
}

std::optional<Invoice> find_invoice(db::Connection& db, std::int64_t tenant_id, std::int64_t id)
{
    // The tenant id fills the query's own placeholder and id fills the appended one, so an invoice
    // of another tenant is not found.
    auto found = select_invoices(db, " AND i.id = ?", { tenant_id, id });
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

// Each filter that is set appends one placeholder and one value in the same order, which keeps
// them aligned. The paid filter binds nothing.
std::vector<Invoice> list_invoices(db::Connection& db, std::int64_t tenant_id, InvoiceFilter const& filter)
{
    std::string condition;
    std::vector<db::Value> params { tenant_id };
    if (filter.year) {
        condition += " AND i.period_year = ?";
        params.emplace_back(std::int64_t { *filter.year });
    }
    if (filter.month) {
        condition += " AND i.period_month = ?";
        params.emplace_back(std::int64_t { *filter.month });
    }
    if (filter.provider_id) {
        condition += " AND i.provider_id = ?";
        params.emplace_back(*filter.provider_id);
    }
    if (filter.expense_category_id) {
        condition += " AND i.expense_category_id = ?";
        params.emplace_back(*filter.expense_category_id);
    }
    if (filter.status) {
        condition += " AND i.status = ?";
        params.emplace_back(*filter.status);
    }
    // An overpaid invoice, where the remaining amount is below zero, counts as paid.
    if (filter.paid)
        condition += *filter.paid ? " AND i.status <> 'cancelled' AND i.amount_total - i.amount_paid <= 0"
                                  : " AND i.status <> 'cancelled' AND i.amount_total - i.amount_paid > 0";
    // The newest issue date comes first, and the higher id breaks ties.
    return select_invoices(db, condition + " ORDER BY i.issue_date DESC, i.id DESC", params);
}

// Months are numbered year * 12 + month - 1. An invoice's start month (its distribution start, or
// else its period) must fall within the 60 months ending at the requested month. Example: month 3
// of year Y gives a window from month 4 of year Y-5 through month 3 of year Y. Held invoices are
// still returned; callers filter them with counts_in_month.
std::vector<Invoice> invoices_reaching(db::Connection& db, std::int64_t tenant_id, int year, int month)
{
    std::int64_t const index = year * 12 + month - 1;
    return select_invoices(db,
        " AND i.status <> 'cancelled' AND (COALESCE(i.distribution_start_year, i.period_year) * 12 "
        "+ COALESCE(i.distribution_start_month, i.period_month) - 1) BETWEEN ? AND ?",
        { tenant_id, index - 59, index });
}

std::int64_t insert_invoice(
    db::Connection& db, std::int64_t tenant_id, InvoiceFields const& fields, std::string const& now)
{
    // The tenant id goes first and the two timestamps last, so the 25 values line up with the
    // column list of the INSERT.
    auto values = field_values(fields);
    values.insert(values.begin(), tenant_id);
    values.emplace_back(now);
    values.emplace_back(now);
    db.prepare("INSERT INTO provider_invoices (tenant_id, provider_id, expense_category_id, invoice_number, "
               "period_year, period_month, issue_date, due_date, amount_total, amount_paid, status, notes, "
               "document_path, staircase_ids, excluded_apartment_ids, eligible_units, distribution_months, "
               "distribution_start_year, distribution_start_month, hold_until, is_held, split_of_id, split_label, "
               "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?)")
        .bind_all(values)
        .run();
    // The id is read on the same connection right after the insert, so it belongs to the new row.
    return db.last_insert_id();
}

void update_invoice(
    db::Connection& db, std::int64_t tenant_id, std::int64_t id, InvoiceFields const& fields, std::string const& now)
{
    // updated_at, id and tenant_id are appended in the order of the SET tail and the WHERE clause.
    // A row of another tenant is left unchanged, and no error is raised for it.
    auto values = field_values(fields);
    values.emplace_back(now);
    values.emplace_back(id);
    values.emplace_back(tenant_id);
    db.prepare("UPDATE provider_invoices SET provider_id = ?, expense_category_id = ?, invoice_number = ?, "
               "period_year = ?, period_month = ?, issue_date = ?, due_date = ?, amount_total = ?, amount_paid = ?, "
               "status = ?, notes = ?, document_path = ?, staircase_ids = ?, excluded_apartment_ids = ?, "
               "eligible_units = ?, distribution_months = ?, distribution_start_year = ?, "
               "distribution_start_month = ?, hold_until = ?, is_held = ?, split_of_id = ?, split_label = ?, "
               "updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all(values)
        .run();
}

std::map<std::int64_t, std::string> staircase_labels(db::Connection& db, std::int64_t tenant_id)
{
    std::map<std::int64_t, std::string> labels;
    auto stmt = db.prepare("SELECT s.id, b.name, s.name FROM staircases AS s JOIN buildings AS b ON b.id = "
                           "s.building_id WHERE s.tenant_id = ?");
    stmt.bind_all({ tenant_id });
    while (stmt.step())
        labels[stmt.int64(0)] = stmt.text(2).empty() ? stmt.text(1) : stmt.text(1) + " · " + stmt.text(2);
    return labels;
}

json invoice_json(
    Invoice const& invoice, std::map<std::int64_t, std::string> const& staircase_labels, std::string const& today)
{
    auto const& f = invoice.fields;
    // If the invoice has distribution lines, their sum counts as distributed. With no lines, the
    // whole total counts as distributed, so remaining_to_distribute is 0. Example: a total of
    // 10000 with lines summing 7500 leaves 2500 remaining and is_fully_distributed false.
    bool const by_lines = invoice.line_count > 0;
    auto const distributed = by_lines ? invoice.lines_total : f.amount_total;
    auto const schedule = schedule_of(f);
    json names = json::array();
    // Staircase ids without a label are skipped, so staircase_names can be shorter than
    // staircase_ids.
    for (auto const id : f.staircase_ids)
        if (auto const found = staircase_labels.find(id); found != staircase_labels.end())
            names.push_back(found->second);
    // The distribution start is reported only for invoices spread over several months. Otherwise
    // it is null, even if start fields are stored.
    bool const multi_month = f.distribution_months > 1;
    return {
        { "id", invoice.id },
        { "provider_id", f.provider_id },
        { "provider_name", invoice.provider_name },
        { "provider", { { "id", f.provider_id }, { "name", invoice.provider_name } } },
        { "expense_category_id", f.expense_category_id },
        { "expense_category_name", invoice.category_name },
        { "category", { { "id", f.expense_category_id }, { "name", invoice.category_name } } },
        { "invoice_number", f.invoice_number },
        { "period", { { "year", f.period_year }, { "month", f.period_month } } },
        { "issue_date", f.issue_date },
        { "due_date", f.due_date ? json(*f.due_date) : json(nullptr) },
        { "amount_total", money_json(f.amount_total) },
        { "amount_paid", money_json(f.amount_paid) },
        { "status", f.status },
        { "paid_at", nullptr },
        { "currency", "RON" },
        { "source", "manual" },
        { "needs_review", false },
        { "is_on_hold", f.hold_until && *f.hold_until > today },
        { "hold_until", f.hold_until ? json(*f.hold_until) : json(nullptr) },
        { "is_held", f.is_held },
        { "staircase_ids", f.staircase_ids },
        { "staircase_names", names },
        { "excluded_apartment_ids", f.excluded_apartment_ids },
        { "eligible_units", f.eligible_units ? json(*f.eligible_units) : json(nullptr) },
        { "distributed_amount", money_json(distributed) },
        { "remaining_to_distribute", money_json(f.amount_total - distributed) },
        { "is_fully_distributed", f.amount_total == distributed },
        { "is_multi_month", multi_month },
        { "distribution_months", f.distribution_months },
        { "monthly_distribution_amount", money_json(monthly_amount(schedule)) },
        { "distribution_start_year", multi_month ? json(schedule.start_year) : json(nullptr) },
        { "distribution_start_month", multi_month ? json(schedule.start_month) : json(nullptr) },
        { "split_of_id", f.split_of_id ? json(*f.split_of_id) : json(nullptr) },
        { "split_label", f.split_label ? json(*f.split_label) : json(nullptr) },
        { "document_url", nullptr },
        { "document_path", f.document_path ? json(*f.document_path) : json(nullptr) },
        { "notes", f.notes ? json(*f.notes) : json(nullptr) },
        { "bank_confirmation_pending", false },
        { "bank_confirmation_pending_amount", nullptr },
        { "bank_confirmation_pending_since", nullptr },
        { "bank_confirmation_pending_days", nullptr },
        { "bank_confirmation_provider_payment_id", nullptr },
        { "line_count", invoice.line_count },
        { "created_at", invoice.created_at },
    };
}

std::string comparable_number(std::string const& number)
{
    std::string out;
    // Each byte is cast to unsigned char, because passing a negative char to isspace or tolower is
    // undefined.
    for (char const c : number)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

}
