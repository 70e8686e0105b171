/*
 * Turns a month's supplier invoices into apartment bills. Planner collects each invoice's amount
 * for the month and splits it over the apartments through MonthDistributor, using either the
 * invoice's stored split lines or its own category and area. It then gathers blockers and warnings
 * into a MonthPlan. generate_bills refuses to run while any blocker stands, then writes one bill
 * per active, non-exempt apartment with line items, arrears from the previous bill, unbilled
 * penalties and a balance update. delete_bills reverses those writes for a month, and it refuses
 * while later months have bills, so bills are removed newest first.
 */
#include "billing/BillGeneration.h"

#include "billing/ClosedMonths.h"
#include "distribution/LineStore.h"
#include "distribution/MonthDistributor.h"
#include "http/ApiError.h"
#include "invoices/InvoiceStore.h"
#include "money/Decimal.h"
#include "money/Scaled.h"
#include "parameters/ParameterKeys.h"
#include "receipts/ReceiptBook.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

namespace treplinor::billing {

using nlohmann::json;

namespace {

// This is a single ordinal that orders periods across year ends: year 10, month 12 gives 132, and
// year 11, month 1 gives 133. The SQL compares period_year * 12 + period_month against it.
std::int64_t period_key(int year, int month) { return std::int64_t { year } * 12 + month; }

// Each byte goes through unsigned char, because passing a negative char to tolower is undefined.
// This makes the fund-name matching below ignore the case of ASCII letters.
std::string lower_ascii(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string money_text(std::int64_t bani) { return money::Money::from_units(bani).to_string(); }

struct UtilityType {
    std::string name;
    std::string unit;
};

// An id the tenant does not have falls back to "Contor" with "mc", and an empty or null unit falls
// back to "mc".
UtilityType utility_type(db::Connection& db, std::int64_t tenant_id, std::int64_t id)
{
    auto stmt = db.prepare("SELECT name, COALESCE(unit, '') FROM utility_types WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ id, tenant_id });
    if (!stmt.step())
        return { "Contor", "mc" };
    auto unit = stmt.text(1);
    return { stmt.text(0), unit.empty() ? "mc" : unit };
}

// A per-unit price in ten-thousandths of a leu: what the line's allocated bani cost per unit of quantity.
std::optional<std::int64_t> unit_price(std::int64_t allocated, std::int64_t total_quantity)
{
    if (total_quantity <= 0)
        return std::nullopt;
    // The value is widened to 128 bits so the multiplication cannot overflow. Rounding is half
    // away from zero: allocated 1 over quantity 200000 gives quotient 0 and remainder 100000,
    // which is half, so the result is 1. Over quantity 3 the result is 33333.
    __int128 const scaled = static_cast<__int128>(allocated) * 100000;
    __int128 const quotient = scaled / total_quantity;
    __int128 const remainder = scaled % total_quantity;
    auto rounded = quotient;
    if (2 * (remainder < 0 ? -remainder : remainder) >= total_quantity)
        rounded += scaled < 0 ? -1 : 1;
    return static_cast<std::int64_t>(rounded);
}

// Builds one MonthPlan and is used once. add_line fills the column cache, the set of consumption
// utilities and three label lists. add_checks reads those lists, so plan() must run add_invoices
// before add_checks.
class Planner {
public:
    Planner(
        db::Connection& db, std::int64_t tenant_id, int year, int month, meters::ConsumptionSource const& consumption)
        : m_db(db)
        , m_tenant_id(tenant_id)
        , m_year(year)
        , m_month(month)
        , m_consumption(consumption)
        , m_distributor(db, tenant_id, year, month, consumption)
    { }

    MonthPlan plan()
    {
        MonthPlan plan;
        plan.apartments = m_distributor.apartments();
        // Only the presence of a closed_months row is used here; it becomes a blocker in
        // add_checks.
        plan.is_closed = m_db.query_int("SELECT 1 FROM closed_months WHERE tenant_id = ? AND period_year = ? "
                                        "AND period_month = ?",
                                 { m_tenant_id, std::int64_t { m_year }, std::int64_t { m_month } })
                             .has_value();
        plan.existing_bills = count_bills("=");
        add_invoices(plan);
        add_checks(plan);
        return plan;
    }

private:
    // The comparison text is pasted into the SQL. The callers here pass only "=" for the planned
    // month and ">" for later months.
    std::int64_t count_bills(std::string const& comparison)
    {
        return m_db
            .query_int("SELECT COUNT(*) FROM bills WHERE tenant_id = ? AND period_year * 12 + period_month "
                    + comparison + " ?",
                { m_tenant_id, period_key(m_year, m_month) })
            .value_or(0);
    }

    // Misses are cached as empty entries, so an unknown category is looked up once. The returned
    // pointers stay valid because std::map never moves its nodes.
    distribution::Column const* column(std::int64_t id)
    {
        if (auto found = m_columns.find(id); found != m_columns.end())
            return found->second ? &*found->second : nullptr;
        auto& slot = m_columns[id];
        slot = distribution::find_column(m_db, m_tenant_id, id);
        return slot ? &*slot : nullptr;
    }

    // The line records its invoice's details first. A distribution that fails with InputError is
    // listed as refused and not added, which later blocks generation.
    void add_line(MonthPlan& plan, invoices::Invoice const& invoice, distribution::LineSpec const& spec,
        std::string const& description, distribution::InvoiceArea const* area)
    {
        PlannedLine line;
        line.description = description;
        line.category_id = spec.category_id;
        line.invoice_id = invoice.id;
        line.invoice_number = invoice.fields.invoice_number;
        line.provider_name = invoice.provider_name;
        line.invoice_total = invoice.fields.amount_total;
        try {
            line.result = m_distributor.distribute(spec, area);
        } catch (distribution::InputError const& error) {
            m_refused.push_back({ description + " · factura " + invoice.fields.invoice_number, error.what() });
            return;
        }
        // distribute() has already refused a missing column.
        auto const* own = column(spec.category_id);
        line.category_name = own->name;
        // The fund comes from the column's name, and the method from the split line when it sets
        // one, or else the column's default.
        line.fund = fund_of_column(own->name);
        auto const method = spec.method.value_or(own->method);
        line.method = std::string(distribution::method_key(method));
        if (method == distribution::Method::PerConsumption) {
            // The split line's utility wins over the column's. When neither has one, 0 is used,
            // which utility_type turns into the fallback name and unit.
            auto const utility = spec.utility_type_id ? *spec.utility_type_id : own->utility_type_id.value_or(0);
            line.consumption_unit = utility_type(m_db, m_tenant_id, utility).unit;
            // Only utilities of per-consumption lines reach the consumption checks.
            m_consumption_utilities.insert(utility);
        }
        // A share that reaches no apartment is reported as a warning, but the line is still kept.
        if (line.result.unallocated != 0)
            m_unallocated.push_back({ description, money_text(line.result.unallocated) + " lei" });
        plan.lines.push_back(std::move(line));
    }

    // An invoice counts only if counts_in_month accepts it and its schedule gives an amount for
    // this month. Invoices are sorted by issue date, then id, so the lines and the bill items that
    // follow come in a stable order.
    void add_invoices(MonthPlan& plan)
    {
        std::vector<std::pair<invoices::Invoice, std::int64_t>> in_month;
        for (auto& invoice : invoices::invoices_reaching(m_db, m_tenant_id, m_year, m_month)) {
            if (!invoices::counts_in_month(invoice.fields, m_year, m_month))
                continue;
            if (auto const amount = invoices::amount_in_month(invoices::schedule_of(invoice.fields), m_year, m_month))
                in_month.emplace_back(std::move(invoice), *amount);
        }
        std::sort(in_month.begin(), in_month.end(), [](auto const& left, auto const& right) {
            return std::tie(left.first.fields.issue_date, left.first.id)
                < std::tie(right.first.fields.issue_date, right.first.id);
        });
        plan.invoice_count = static_cast<std::int64_t>(in_month.size());
        std::vector<std::int64_t> ids;
        ids.reserve(in_month.size());
        for (auto const& entry : in_month)
            ids.push_back(entry.first.id);
        // The split lines of all invoices are fetched in one call, keyed by invoice id.
        auto const lines = distribution::lines_of(m_db, m_tenant_id, ids);

        for (auto const& [invoice, monthly] : in_month) {
            auto const found = lines.find(invoice.id);
            // A stored list that is empty counts as no list, and the invoice is then distributed
            // whole.
            if (found != lines.end() && !found->second.empty()) {
                std::int64_t distributed = 0;
                for (auto const& stored : found->second) {
                    add_line(plan, invoice, stored.spec, stored.description.value_or(stored.category_name), nullptr);
                    distributed += stored.spec.amount;
                }
                // With a monthly amount of 1000 bani and stored lines of 600 and 300, 100 bani are
                // reported as undistributed. A negative difference is reported as well.
                if (monthly - distributed != 0)
                    m_undistributed.push_back({ invoice.provider_name + " " + invoice.fields.invoice_number,
                        money_text(monthly - distributed) + " lei" });
                continue;
            }
            distribution::InvoiceArea const area { invoice.fields.staircase_ids, invoice.fields.excluded_apartment_ids,
                invoice.fields.eligible_units };
            // The invoice's own area (staircases, excluded apartments and eligible units) applies
            // only to invoices that are distributed whole.
            add_line(plan, invoice, { .category_id = invoice.fields.expense_category_id, .amount = monthly },
                invoice.category_name, &area);
        }
    }

    // Only active, non-exempt apartments are checked. Consumption rows for other apartments are
    // skipped, and so are rows that are neither missing nor estimated. by_id points into
    // plan.apartments, which must not change while it is in use.
    void add_consumption_checks(MonthPlan& plan)
    {
        std::map<std::int64_t, distribution::Apartment const*> by_id;
        for (auto const& apartment : plan.apartments)
            if (apartment.is_active && !apartment.is_exempt)
                by_id[apartment.id] = &apartment;
        for (auto const utility : m_consumption_utilities) {
            auto const type = utility_type(m_db, m_tenant_id, utility);
            Check missing { "consumption_missing",
                "Fără citire, convenție sau istoric pentru „" + type.name
                    + "”: apartamentele primesc 0 pe coloanele de consum.",
                {}, 0 };
            Check estimated { "consumption_estimated",
                "Consum estimat pe medie sau convenție pentru „" + type.name + "”.", {}, 0 };
            for (auto const& [apartment_id, used] :
                m_consumption.consumption(m_db, m_tenant_id, utility, m_year, m_month)) {
                auto const apartment = by_id.find(apartment_id);
                if (apartment == by_id.end() || (!used.is_missing && !used.is_estimate))
                    continue;
                auto& check = used.is_missing ? missing : estimated;
                check.items.push_back({ "Ap. " + apartment->second->number, "", apartment_id, utility });
            }
            // Each check gets its count from its items and is added only when it has at least one
            // item.
            for (auto* check : { &missing, &estimated }) {
                check->count = static_cast<std::int64_t>(check->items.size());
                if (check->count > 0)
                    plan.warnings.push_back(std::move(*check));
            }
        }
    }

    // Every building's quotas, as the register keeps them on the month's first day, must make exactly 100 %.
    void add_quota_checks(MonthPlan& plan)
    {
        // Quotas are kept scaled by 10,000, so 100 % is 1,000,000. Three units of 333,333 sum to
        // 999,999 and block generation, while 333,333 + 333,333 + 333,334 passes.
        constexpr std::int64_t WHOLE = std::int64_t { 100 } * 10'000;
        std::map<std::int64_t, std::int64_t> sums;
        // Exempt units count toward their building's quota, but inactive ones do not.
        for (auto const& apartment : plan.apartments)
            if (apartment.is_active)
                sums[apartment.building_id] += apartment.values[parameters::index_of(parameters::ParameterKey::Quota)];
        for (auto const& [building_id, sum] : sums) {
            if (sum == WHOLE)
                continue;
            auto stmt = m_db.prepare("SELECT name FROM buildings WHERE id = ? AND tenant_id = ?");
            stmt.bind_all({ building_id, m_tenant_id });
            // A building missing from the table is named by its id instead.
            auto const name = stmt.step() ? stmt.text(0) : "Clădirea " + std::to_string(building_id);
            // The sum is shown with four decimals and a comma in place of the decimal point.
            auto sum_text = money::format_decimal(sum, 4);
            std::replace(sum_text.begin(), sum_text.end(), '.', ',');
            std::string message = "Cotele-părți indivize din ";
            message += name;
            message += " însumează ";
            message += sum_text;
            message += "%, nu 100%.";
            plan.blockers.push_back(
                { "quota_sum_mismatch", std::move(message), { { name, name, std::nullopt, std::nullopt } }, 1 });
        }
    }

    // The count equals the number of entries, and each pair becomes one item's label and group.
    static Check labelled(
        std::string code, std::string message, std::vector<std::pair<std::string, std::string>> const& entries)
    {
        Check check { std::move(code), std::move(message), {}, static_cast<std::int64_t>(entries.size()) };
        for (auto const& [label, group] : entries)
            check.items.push_back({ label, group, std::nullopt, std::nullopt });
        return check;
    }

    // The blockers are: closed month, no invoices, later bills, refused distributions and quota
    // mismatches. The warnings are: existing bills, undistributed amounts, unallocated amounts and
    // consumption gaps. generate_bills gives its own errors for the no_invoices blocker and for
    // existing bills.
    void add_checks(MonthPlan& plan)
    {
        auto const month_name = month_label(m_year, m_month);
        if (plan.is_closed)
            plan.blockers.push_back(
                { "month_closed", "Perioada " + month_name + " este închisă: listele nu se mai generează.", {}, 1 });
        // This blocker's count is 0, unlike the other single blockers, which use 1.
        if (plan.invoice_count == 0)
            plan.blockers.push_back({ "no_invoices", "Nicio factură de furnizor pentru " + month_name + ".", {}, 0 });
        // Generating before a later month would leave that month's arrears out of date.
        if (auto const later = count_bills(">"); later > 0)
            plan.blockers.push_back({ "later_bills_exist",
                "Există liste generate pentru o lună de după " + month_name + ". Șterge-le întâi.", {}, later });
        if (!m_refused.empty())
            plan.blockers.push_back(
                labelled("distribution_invalid", "Unele repartizări nu se pot calcula.", m_refused));
        add_quota_checks(plan);
        if (plan.existing_bills > 0) {
            plan.warnings.push_back({ "bills_exist",
                "Pentru " + month_name + " există deja " + std::to_string(plan.existing_bills)
                    + " liste; generarea din nou le șterge întâi.",
                {}, plan.existing_bills });
        }
        if (!m_undistributed.empty())
            plan.warnings.push_back(
                labelled("invoices_undistributed", "Facturi cu sume nerepartizate.", m_undistributed));
        if (!m_unallocated.empty())
            plan.warnings.push_back(
                labelled("amounts_unallocated", "Sume care nu ajung pe niciun apartament.", m_unallocated));
        add_consumption_checks(plan);
    }

    db::Connection& m_db;
    std::int64_t m_tenant_id;
    int m_year;
    int m_month;
    meters::ConsumptionSource const& m_consumption;
    distribution::MonthDistributor m_distributor;
    std::map<std::int64_t, std::optional<distribution::Column>> m_columns;
    std::set<std::int64_t> m_consumption_utilities;
    std::vector<std::pair<std::string, std::string>> m_refused;
    std::vector<std::pair<std::string, std::string>> m_undistributed;
    std::vector<std::pair<std::string, std::string>> m_unallocated;
};

// Missing apartment or utility ids become JSON null rather than being left out.
json check_json(Check const& check)
{
    json items = json::array();
    for (auto const& item : check.items)
        items.push_back({ { "label", item.label }, { "group", item.group },
            { "apartment_id", item.apartment_id ? json(*item.apartment_id) : json(nullptr) },
            { "utility_type_id", item.utility_type_id ? json(*item.utility_type_id) : json(nullptr) } });
    return { { "code", check.code }, { "message", check.message }, { "count", check.count }, { "items", items } };
}

bool has_blocker(MonthPlan const& plan, std::string_view code)
{
    return std::any_of(
        plan.blockers.begin(), plan.blockers.end(), [code](Check const& check) { return check.code == code; });
}

// The line pointer points into MonthPlan::lines, so the plan must outlive every item. quantity is
// set only for shares whose basis is consumption.
struct BillItem {
    PlannedLine const* line = nullptr;
    std::int64_t amount = 0;
    std::optional<std::int64_t> quantity;
};

struct ApartmentCharges {
    std::int64_t expenses = 0;
    std::int64_t repair_fund = 0;
    std::int64_t rolling_fund = 0;
    bool is_estimate = false;
    std::vector<BillItem> items;
};

// Zero shares are skipped, so an apartment whose shares are all zero gets no entry. is_estimate
// stays true once any estimated line reaches the apartment.
std::map<std::int64_t, ApartmentCharges> charges_by_apartment(MonthPlan const& plan)
{
    std::map<std::int64_t, ApartmentCharges> charges;
    for (auto const& line : plan.lines) {
        for (auto const& share : line.result.shares) {
            if (share.amount == 0)
                continue;
            auto& apartment = charges[share.apartment_id];
            switch (line.fund) {
            case Fund::Expenses:
                apartment.expenses += share.amount;
                break;
            case Fund::RepairFund:
                apartment.repair_fund += share.amount;
                break;
            case Fund::RollingFund:
                apartment.rolling_fund += share.amount;
                break;
            }
            apartment.is_estimate = apartment.is_estimate || line.result.is_estimate;
            std::optional<std::int64_t> quantity;
            if (line.consumption_unit && share.basis && share.basis->key == "consumption")
                quantity = share.basis->units;
            apartment.items.push_back({ &line, share.amount, quantity });
        }
    }
    return charges;
}

// Consumption units of every share are counted, including zero-amount shares that
// charges_by_apartment leaves out. This total is the divisor of the unit price.
std::int64_t total_quantity(PlannedLine const& line)
{
    std::int64_t total = 0;
    for (auto const& share : line.result.shares)
        if (share.basis && share.basis->key == "consumption")
            total += share.basis->units;
    return total;
}

db::Value optional_value(std::optional<std::int64_t> value) { return value ? db::Value(*value) : db::Value(nullptr); }

}

// Matching is by substring of the lowercased name. The repair-fund fragments are tried first, so a
// name holding both kinds goes to RepairFund, and a name holding neither goes to Expenses.
Fund fund_of_column(std::string_view name)
{
    auto const lowered = lower_ascii(name);
    if (lowered.find("fond repar") != std::string::npos || lowered.find("fond de repar") != std::string::npos)
        return Fund::RepairFund;
    if (lowered.find("fond rul") != std::string::npos || lowered.find("fond de rul") != std::string::npos)
        return Fund::RollingFund;
    return Fund::Expenses;
}

std::string_view fund_key(Fund fund)
{
    switch (fund) {
    case Fund::RepairFund:
        return "repair_fund";
    case Fund::RollingFund:
        return "rolling_fund";
    case Fund::Expenses:
        break;
    }
    // Expenses and any value not listed both map to "expenses".
    return "expenses";
}

MonthPlan plan_month(
    db::Connection& db, std::int64_t tenant_id, int year, int month, meters::ConsumptionSource const& consumption)
{
    return Planner(db, tenant_id, year, month, consumption).plan();
}

json checks_json(MonthPlan const& plan)
{
    json blockers = json::array();
    json warnings = json::array();
    for (auto const& check : plan.blockers)
        blockers.push_back(check_json(check));
    for (auto const& check : plan.warnings)
        warnings.push_back(check_json(check));
    return { { "ok", plan.blockers.empty() }, { "blockers", blockers }, { "warnings", warnings } };
}

// Adding days through sys_days carries them over month and year ends. Text that does not parse as
// three numbers is returned unchanged.
std::string add_days(std::string const& iso_date, int days)
{
    int year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (std::sscanf(iso_date.c_str(), "%d-%u-%u", &year, &month, &day) != 3)
        return iso_date;
    std::chrono::sys_days const start { std::chrono::year { year } / std::chrono::month { month }
        / std::chrono::day { day } };
    std::chrono::year_month_day const end { start + std::chrono::days { days } };
    // 48 bytes are enough for any int year plus month and day.
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(end.year()), static_cast<unsigned>(end.month()),
        static_cast<unsigned>(end.day()));
    return text;
}

// The month must be open and the plan free of blockers. Missing invoices and existing bills get
// their own messages before the combined blocker message. Warnings are added to the caller's
// vector, and the number of bills written is returned.
std::int64_t generate_bills(db::Connection& db, std::int64_t tenant_id, int year, int month,
    meters::ConsumptionSource const& consumption, Actor const& actor, std::vector<std::string>& warnings)
{
    ensure_month_open(db, tenant_id, year, month);
    auto const plan = plan_month(db, tenant_id, year, month, consumption);
    if (has_blocker(plan, "no_invoices"))
        throw http::ApiError::validation("month",
            "Nicio factură de furnizor pentru " + month_label(year, month) + ". Înregistrează facturile întâi.");
    if (plan.existing_bills > 0)
        throw http::ApiError::conflict(
            "Pentru " + month_label(year, month) + " există deja liste de plată. Șterge-le întâi sau regenerează-le.");
    if (!plan.blockers.empty()) {
        std::string message = "Generarea este blocată:";
        for (auto const& blocker : plan.blockers)
            message += " " + blocker.message;
        throw http::ApiError::validation("month", message);
    }
    for (auto const& warning : plan.warnings)
        warnings.push_back(warning.message);

    auto const charges = charges_by_apartment(plan);
    // Unit quantities are summed once per consumption line, keyed by the line's address in the
    // plan.
    std::map<PlannedLine const*, std::int64_t> quantities;
    for (auto const& line : plan.lines)
        if (line.consumption_unit)
            quantities[&line] = total_quantity(line);

    // The due date is 30 calendar days after the actor's today.
    auto const due_date = add_days(actor.today, 30);
    std::int64_t count = 0;
    for (auto const& apartment : plan.apartments) {
        if (!apartment.is_active || apartment.is_exempt)
            continue;
        // An apartment without charges still gets a bill, with zero charges plus any arrears and
        // penalties.
        static ApartmentCharges const NONE {};
        auto const found = charges.find(apartment.id);
        auto const& own = found == charges.end() ? NONE : found->second;

        std::int64_t arrears = 0;
        std::optional<std::int64_t> previous_id;
        {
            // The newest earlier bill not yet carried forward supplies the arrears. Its
            // amount_to_pay becomes this bill's balance_brought_forward.
            auto previous = db.prepare("SELECT id, amount_to_pay FROM bills WHERE tenant_id = ? AND apartment_id = ? "
                                       "AND period_year * 12 + period_month < ? AND superseded_by_id IS NULL "
                                       "ORDER BY period_year DESC, period_month DESC LIMIT 1");
            previous.bind_all({ tenant_id, apartment.id, period_key(year, month) });
            if (previous.step()) {
                previous_id = previous.int64(0);
                arrears = previous.int64(1);
            }
        }
        // Only active penalties not yet put on a bill are summed. They are then tied to this bill
        // further down, so the next month does not count them again.
        auto const penalties = db.query_int("SELECT COALESCE(SUM(amount), 0) FROM penalties WHERE tenant_id = ? "
                                            "AND apartment_id = ? AND status = 'active' AND billed_on_id IS NULL",
                                     { tenant_id, apartment.id })
                                   .value_or(0);
        // With expenses of 15000, repair 2000, rolling 0 and penalties 500, charged is 17500.
        // Arrears of 3000 make total_due 20500. Arrears of -20000 give a total_due of -2500, which
        // the insert turns into an amount_to_pay of 0.
        auto const charged = own.expenses + own.repair_fund + own.rolling_fund + penalties;
        auto const total_due = charged + arrears;

        db.prepare("INSERT INTO bills (tenant_id, apartment_id, period_year, period_month, issue_date, due_date, "
                   "total_amount, repair_fund, rolling_fund, balance_brought_forward, penalties, total_due, "
                   "total_paid, amount_to_pay, status, is_estimate, generated_at, generated_by) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 'generated', ?, ?, ?)")
            .bind_all({ tenant_id, apartment.id, std::int64_t { year }, std::int64_t { month }, actor.today, due_date,
                own.expenses, own.repair_fund, own.rolling_fund, arrears, penalties, total_due,
                std::max<std::int64_t>(0, total_due), std::int64_t { own.is_estimate ? 1 : 0 }, actor.now,
                actor.user_id ? db::Value(actor.user_id) : db::Value(nullptr) })
            .run();
        auto const bill_id = db.last_insert_id();

        // sort_order starts at 1 and follows the plan's line order.
        std::int64_t order = 0;
        for (auto const& item : own.items) {
            auto const& line = *item.line;
            std::optional<std::int64_t> price;
            // Only items with a quantity get a unit price, worked out from the line's whole
            // allocation over its whole consumption.
            if (item.quantity)
                price = unit_price(line.result.allocated, quantities[&line]);
            db.prepare("INSERT INTO bill_line_items (tenant_id, bill_id, sort_order, description, "
                       "expense_category_id, category_name, fund, distribution_method, provider_invoice_id, "
                       "invoice_number, provider_name, total_invoice_amount, quantity, unit, unit_price, amount, "
                       "is_estimate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .bind_all({ tenant_id, bill_id, ++order, line.description, line.category_id, line.category_name,
                    std::string(fund_key(line.fund)), line.method, line.invoice_id, line.invoice_number,
                    line.provider_name, line.invoice_total, optional_value(item.quantity),
                    item.quantity ? db::Value(*line.consumption_unit) : db::Value(nullptr), optional_value(price),
                    item.amount, std::int64_t { line.result.is_estimate ? 1 : 0 } })
                .run();
        }
        // The earlier bill keeps its old status in status_before_carry, which delete_bills
        // restores.
        if (previous_id) {
            db.prepare("UPDATE bills SET status_before_carry = status, status = 'carried_forward', "
                       "superseded_by_id = ? WHERE id = ? AND tenant_id = ?")
                .bind_all({ bill_id, *previous_id, tenant_id })
                .run();
        }
        db.prepare("UPDATE penalties SET billed_on_id = ? WHERE tenant_id = ? AND apartment_id = ? "
                   "AND status = 'active' AND billed_on_id IS NULL")
            .bind_all({ bill_id, tenant_id, apartment.id })
            .run();
        // This runs after the bill row exists, with the new bill's id.
        receipts::apply_advances(db, tenant_id, apartment.id, bill_id);
        // The register's balance moves by what is new on the bill; the arrears were already owed.
        db.prepare("UPDATE apartments SET balance = balance + ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ charged, actor.now, apartment.id, tenant_id })
            .run();
        ++count;
    }
    return count;
}

// The bills of any later month must go first, because their arrears came from this month's bills.
std::int64_t delete_bills(db::Connection& db, std::int64_t tenant_id, int year, int month)
{
    ensure_month_open(db, tenant_id, year, month);
    if (db.query_int("SELECT 1 FROM bills WHERE tenant_id = ? AND period_year * 12 + period_month > ? LIMIT 1",
              { tenant_id, period_key(year, month) })
            .has_value())
        throw http::ApiError::conflict(
            "Există liste generate pentru o lună de după " + month_label(year, month) + ". Șterge-le întâi pe acelea.");
    struct Deleted {
        std::int64_t id;
        std::int64_t apartment_id;
        std::int64_t charged;
    };
    std::vector<Deleted> bills;
    {
        // total_due minus the arrears is the charged amount that generation added to the
        // apartment's balance, so subtracting it reverses that update.
        auto stmt = db.prepare("SELECT id, apartment_id, total_due - balance_brought_forward FROM bills "
                               "WHERE tenant_id = ? AND period_year = ? AND period_month = ?");
        stmt.bind_all({ tenant_id, std::int64_t { year }, std::int64_t { month } });
        while (stmt.step())
            bills.push_back({ stmt.int64(0), stmt.int64(1), stmt.int64(2) });
    }
    for (auto const& bill : bills) {
        // The bill that this one carried forward gets back its earlier status, or 'generated' when
        // none was saved, and can be carried forward again.
        db.prepare("UPDATE bills SET status = COALESCE(status_before_carry, 'generated'), status_before_carry = NULL, "
                   "superseded_by_id = NULL WHERE superseded_by_id = ? AND tenant_id = ?")
            .bind_all({ bill.id, tenant_id })
            .run();
        // Penalties that arrived already active are freed to be billed again. Rows with this
        // bill_id are deleted below.
        db.prepare("UPDATE penalties SET billed_on_id = NULL WHERE billed_on_id = ? AND tenant_id = ?")
            .bind_all({ bill.id, tenant_id })
            .run();
        db.prepare("UPDATE apartments SET balance = balance - ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ bill.charged, bill.apartment_id, tenant_id })
            .run();
        // Line items are removed before their bill.
        db.prepare("DELETE FROM bill_line_items WHERE bill_id = ? AND tenant_id = ?")
            .bind_all({ bill.id, tenant_id })
            .run();
        db.prepare("DELETE FROM penalties WHERE bill_id = ? AND tenant_id = ?").bind_all({ bill.id, tenant_id }).run();
        db.prepare("DELETE FROM bills WHERE id = ? AND tenant_id = ?").bind_all({ bill.id, tenant_id }).run();
    }
    return static_cast<std::int64_t>(bills.size());
}

}
