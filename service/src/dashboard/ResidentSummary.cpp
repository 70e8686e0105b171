/*
 * Builds one apartment's resident dashboard as JSON. resident_summary takes the balance and the
 * count of unpaid bills from apartment_debts for that apartment. It adds the credit left in
 * receipt allocations with no bill, the declared person count, and the newest bills and issued
 * receipts. first_held_apartment picks an apartment when the caller names none, using the same
 * building, staircase and number order as the paper-slip list.
 */
#include "dashboard/ResidentSummary.h"

namespace treplinor::dashboard {

using nlohmann::json;

namespace {

constexpr int RECENT = 6;

// Newest first by period, then by id, capped at RECENT rows; each amount is sent under both
// payable_amount and amount_to_pay with the same value.
json recent_bills(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::string const& today)
{
    // A bill unpaid after its due date reads as overdue, as in the bills list.
    auto stmt = db.prepare("SELECT id, period_year, period_month, due_date, amount_to_pay, "
                           "CASE WHEN status IN ('generated', 'sent') AND amount_to_pay > 0 AND due_date < ? "
                           "THEN 'overdue' ELSE status END FROM bills WHERE tenant_id = ? AND apartment_id = ? "
                           "ORDER BY period_year DESC, period_month DESC, id DESC LIMIT ?");
    stmt.bind_all({ today, tenant_id, apartment_id, std::int64_t { RECENT } });
    json rows = json::array();
    while (stmt.step()) {
        auto const to_pay = money_json(stmt.int64(4));
        rows.push_back({ { "id", stmt.int64(0) },
            { "period", period_json({ static_cast<int>(stmt.int64(1)), static_cast<int>(stmt.int64(2)) }) },
            { "due_date", stmt.text(3) }, { "payable_amount", to_pay }, { "amount_to_pay", to_pay },
            { "status", stmt.text(5) } });
    }
    return rows;
}

// Only issued receipts count; the newest receipt date comes first, id breaks ties, and at most
// RECENT rows are returned.
json recent_payments(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id)
{
    auto stmt = db.prepare("SELECT id, receipt_date, payment_method, amount FROM receipts WHERE tenant_id = ? "
                           "AND apartment_id = ? AND status = 'issued' ORDER BY receipt_date DESC, id DESC LIMIT ?");
    stmt.bind_all({ tenant_id, apartment_id, std::int64_t { RECENT } });
    json rows = json::array();
    while (stmt.step())
        rows.push_back({ { "id", stmt.int64(0) }, { "paid_at", stmt.text(1) }, { "payment_method", stmt.text(2) },
            { "amount", money_json(stmt.int64(3)) } });
    return rows;
}

}

std::optional<std::int64_t> first_held_apartment(db::Connection& db, std::int64_t tenant_id, std::int64_t user_id)
{
    return db.query_int("SELECT a.id FROM apartment_residents AS r JOIN apartments AS a ON a.id = r.apartment_id "
                        "JOIN buildings AS bl ON bl.id = a.building_id JOIN staircases AS s ON s.id = a.staircase_id "
                        "WHERE r.user_id = ? AND r.tenant_id = ? AND a.tenant_id = ? "
                        "ORDER BY bl.name, s.name, CAST(a.number AS INTEGER), a.number, a.id LIMIT 1",
        { user_id, tenant_id, tenant_id });
}

json resident_summary(
    db::Connection& db, std::int64_t tenant_id, std::optional<std::int64_t> apartment_id, std::string const& today)
{
    // Without an apartment the same keys come back with zero figures and empty lists, so the shape
    // of the answer does not depend on holding one.
    if (!apartment_id)
        return { { "apartment_id", nullptr }, { "current_balance", 0 }, { "current_credit", 0 },
            { "unpaid_bills_count", 0 }, { "unread_messages_count", 0 }, { "declared_persons", 0 },
            { "recent_bills", json::array() }, { "recent_payments", json::array() } };
    // Filtered to one apartment, the list holds at most that apartment's entry; an empty list
    // means it owes nothing, so balance and unpaid count stay 0.
    auto const debts = apartment_debts(db, tenant_id, *apartment_id);
    std::int64_t const balance = debts.empty() ? 0 : debts.front().amount;
    int const unpaid = debts.empty() ? 0 : debts.front().months;
    // Advances not yet spent on a bill.
    auto const credit = db.query_int("SELECT COALESCE(SUM(ra.amount), 0) FROM receipt_allocations AS ra "
                                     "JOIN receipts AS r ON r.id = ra.receipt_id WHERE r.tenant_id = ? "
                                     "AND r.apartment_id = ? AND r.status = 'issued' AND ra.bill_id IS NULL",
                              { tenant_id, *apartment_id })
                            .value_or(0);
    // value_or(0) covers an apartment row not found in this association as well as a null count.
    auto const persons = db.query_int("SELECT person_count FROM apartments WHERE id = ? AND tenant_id = ?",
                               { *apartment_id, tenant_id })
                             .value_or(0);
    return { { "apartment_id", *apartment_id }, { "current_balance", money_json(balance) },
        { "current_credit", money_json(credit) }, { "unpaid_bills_count", unpaid },
        // Messages are not kept yet, so none is unread.
        { "unread_messages_count", 0 }, { "declared_persons", persons },
        { "recent_bills", recent_bills(db, tenant_id, *apartment_id, today) },
        { "recent_payments", recent_payments(db, tenant_id, *apartment_id) } };
}

}
