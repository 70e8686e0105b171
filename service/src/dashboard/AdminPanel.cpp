/*
 * Builds the administrator's control panel for one tenant. admin_panel fixes the working month,
 * gathers the month's billed and collected sums and the outstanding debt from the shared figures,
 * and adds the cash book balance, supplier debt, fund balances and the count of active apartments.
 * The debtor count from the single outstanding() call is handed to month_actions, so the actions
 * and the KPIs report the same apartments. Money goes out through money_json and rates through
 * percent_json.
 */
#include "dashboard/AdminPanel.h"

#include "dashboard/Actions.h"

namespace treplinor::dashboard {

using nlohmann::json;

namespace {

// Null when the association keeps no cash book: no entry was ever written.
json cash_balance(db::Connection& db, std::int64_t tenant_id)
{
    auto stmt = db.prepare("SELECT COUNT(*), COALESCE(SUM(CASE WHEN type = 'income' THEN amount ELSE -amount END), 0) "
                           "FROM cash_register_entries WHERE tenant_id = ?");
    stmt.bind_all({ tenant_id });
    // The aggregate always returns exactly one row, so one step is enough. A count of zero is what
    // tells a cash book with no entries apart from one whose entries net to zero.
    stmt.step();
    if (stmt.int64(0) == 0)
        return nullptr;
    return money_json(stmt.int64(1));
}

std::int64_t supplier_debt(db::Connection& db, std::int64_t tenant_id)
{
    // Only invoices still partly unpaid add anything, each adding what remains of it: 500.00
    // billed with 200.00 paid adds 300.00.
    return db
        .query_int("SELECT COALESCE(SUM(amount_total - amount_paid), 0) FROM provider_invoices WHERE tenant_id = ? "
                   "AND status <> 'cancelled' AND amount_paid < amount_total",
            { tenant_id })
        .value_or(0);
}

}

std::map<std::string, std::int64_t> fund_balances(db::Connection& db, std::int64_t tenant_id)
{
    // Both keys are seeded at zero so they appear even when no fund receipt exists.
    std::map<std::string, std::int64_t> funds { { "rulment", 0 }, { "reparatii", 0 } };
    // From the fund lines to their receipts (CROSS JOIN keeps that order): fund lines are few, receipts many. The
    // range is "fond_" and what follows it, '`' being the character after '_'.
    auto stmt = db.prepare("SELECT li.category, SUM(li.amount) FROM receipt_line_items AS li "
                           "CROSS JOIN receipts AS r ON r.id = li.receipt_id WHERE r.tenant_id = ? "
                           "AND r.status = 'issued' AND li.category >= 'fond_' AND li.category < 'fond`' "
                           "GROUP BY li.category");
    stmt.bind_all({ tenant_id });
    while (stmt.step())
        funds[stmt.text(0).substr(5)] += stmt.int64(1);
    return funds;
}

json admin_panel(db::Connection& db, std::int64_t tenant_id, std::string const& today)
{
    auto const month = working_month(db, tenant_id, today);
    auto const last = month.previous();
    // Kept apart because last month's collection rate divides what was paid on last month's bills
    // by what those bills charged.
    auto const billed_last = billed_in(db, tenant_id, last);

    // Computed once and reused for both the KPIs and month_actions.
    auto const debts = outstanding(db, tenant_id);

    json funds = json::object();
    for (auto const& [key, amount] : fund_balances(db, tenant_id))
        funds[key] = money_json(amount);

    json kpis = {
        { "billed_this_month", money_json(billed_in(db, tenant_id, month)) },
        { "collected_this_month", money_json(collected_in(db, tenant_id, month)) },
        { "collected_last_month", money_json(collected_in(db, tenant_id, last)) },
        { "collection_rate_last_month", percent_json(collected_for_bills_of(db, tenant_id, last), billed_last) },
        { "outstanding_total", money_json(debts.amount) },
        { "debtor_apartments", debts.apartments },
        { "cash_balance", cash_balance(db, tenant_id) },
        // No bank register is kept yet.
        { "bank_balance", nullptr },
        { "supplier_debt", money_json(supplier_debt(db, tenant_id)) },
        { "fund_balances", funds },
        { "apartments",
            db.query_int("SELECT COUNT(*) FROM apartments WHERE tenant_id = ? AND is_active = 1", { tenant_id })
                .value_or(0) },
    };
    return { { "period", period_json(month) },
        { "actions", month_actions(db, tenant_id, month, today, debts.apartments) }, { "kpis", kpis } };
}

}
