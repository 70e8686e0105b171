/*
 * Issues and cancels receipts in the default series and ties their money to an apartment's bills.
 * book_receipt records a receipt and spends it on the apartment's open bills, oldest first,
 * keeping any rest as an advance. apply_advances later spends those advances on a given bill, and
 * cancel_receipt undoes a receipt's allocations, bill figures, balance and cash entry. An
 * allocation row with a null bill_id is an advance, and bill_status_before lets a cancellation
 * restore a bill's status.
 */
#include "receipts/ReceiptBook.h"

#include <algorithm>
#include <cctype>

namespace treplinor::receipts {

namespace {

// The numeric value of an all-digit number, so "0012" and "12" follow each other and "A-3" stays out of the run.
std::optional<std::int64_t> number_value(std::string const& number)
{
    // At most 18 digits, so std::stoll cannot overflow; an empty or non-digit number gets no value
    // and is stored as NULL.
    if (number.empty() || number.size() > 18
        || !std::ranges::all_of(number, [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stoll(number);
}

db::Value optional_value(std::optional<std::int64_t> const& value)
{
    return value ? db::Value(*value) : db::Value(nullptr);
}

db::Value optional_text(std::optional<std::string> const& value)
{
    return value ? db::Value(*value) : db::Value(nullptr);
}

}

bool number_taken(db::Connection& db, std::int64_t tenant_id, std::string const& number)
{
    // Matches the exact text or the same numeric value, so "12" counts as taken when "0012"
    // exists.
    return db
        .query_int("SELECT 1 FROM receipts WHERE tenant_id = ? AND series = ? AND (receipt_number = ? "
                   "OR number_value = ?)",
            { tenant_id, std::string(DEFAULT_SERIES), number, optional_value(number_value(number)) })
        .has_value();
}

std::vector<std::string> next_numbers(db::Connection& db, std::int64_t tenant_id, std::size_t count)
{
    // Starts after the highest numeric value in the series, or at 1 when there is none, and skips
    // any candidate that number_taken reports; a count of 0 returns an empty list.
    auto next = db.query_int("SELECT COALESCE(MAX(number_value), 0) FROM receipts WHERE tenant_id = ? AND series = ?",
                      { tenant_id, std::string(DEFAULT_SERIES) })
                    .value_or(0)
        + 1;
    std::vector<std::string> numbers;
    while (numbers.size() < count) {
        auto candidate = std::to_string(next++);
        if (!number_taken(db, tenant_id, candidate))
            numbers.push_back(std::move(candidate));
    }
    return numbers;
}

Booking book_receipt(db::Connection& db, std::int64_t tenant_id, ReceiptDraft const& draft, Actor const& actor)
{
    // The receipt's amount is the sum of its items and is never read from the draft directly.
    std::int64_t amount = 0;
    for (auto const& item : draft.items)
        amount += item.amount;
    db.prepare("INSERT INTO receipts (tenant_id, series, receipt_number, number_value, receipt_date, apartment_id, "
               "payer_name, amount, payment_method, type, description, status, idempotency_key, created_at, "
               "created_by) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'issued', ?, ?, ?)")
        .bind_all({ tenant_id, std::string(DEFAULT_SERIES), draft.receipt_number,
            optional_value(number_value(draft.receipt_number)), draft.receipt_date, optional_value(draft.apartment_id),
            draft.payer_name, amount, draft.payment_method, draft.type, draft.description,
            optional_text(draft.idempotency_key), actor.now, optional_value(actor.user_id) })
        .run();
    Booking booking;
    booking.receipt_id = db.last_insert_id();
    for (auto const& item : draft.items)
        db.prepare("INSERT INTO receipt_line_items (receipt_id, category, amount) VALUES (?, ?, ?)")
            .bind_all({ booking.receipt_id, item.category, item.amount })
            .run();

    if (draft.apartment_id) {
        // Only the bills nobody carried forward are open: a carried bill's rest is owed on the bill that carried it.
        struct OpenBill {
            std::int64_t id;
            std::int64_t to_pay;
            std::string status;
        };
        std::vector<OpenBill> open;
        {
            auto stmt = db.prepare("SELECT id, amount_to_pay, status FROM bills WHERE tenant_id = ? "
                                   "AND apartment_id = ? AND superseded_by_id IS NULL AND amount_to_pay > 0 "
                                   "ORDER BY period_year, period_month, id");
            stmt.bind_all({ tenant_id, *draft.apartment_id });
            while (stmt.step())
                open.push_back({ stmt.int64(0), stmt.int64(1), stmt.text(2) });
        }
        // Spends the amount oldest bill first. 250 against open bills of 100 and 80 pays both and
        // leaves 70 as an advance; 150 pays the first and leaves the second partial, with 30 to
        // pay.
        std::int64_t remaining = amount;
        for (auto const& bill : open) {
            if (remaining == 0)
                break;
            auto const take = std::min(remaining, bill.to_pay);
            remaining -= take;
            booking.allocated_to_bills += take;
            // The CASE reads amount_to_pay as it was before this update, so a take equal to what
            // was owed marks the bill paid.
            db.prepare("UPDATE bills SET total_paid = total_paid + ?, amount_to_pay = amount_to_pay - ?, "
                       "status = CASE WHEN amount_to_pay - ? <= 0 THEN 'paid' ELSE 'partial' END "
                       "WHERE id = ? AND tenant_id = ?")
                .bind_all({ take, take, take, bill.id, tenant_id })
                .run();
            // Keeps the bill's status from before the payment, so cancel_receipt can restore it.
            db.prepare("INSERT INTO receipt_allocations (receipt_id, bill_id, amount, bill_status_before) "
                       "VALUES (?, ?, ?, ?)")
                .bind_all({ booking.receipt_id, bill.id, take, bill.status })
                .run();
        }
        if (remaining > 0) {
            booking.advance = remaining;
            db.prepare("INSERT INTO receipt_allocations (receipt_id, bill_id, amount) VALUES (?, NULL, ?)")
                .bind_all({ booking.receipt_id, remaining })
                .run();
        }
        // The balance drops by the whole amount, advance included, so apply_advances can later
        // move money between allocations without touching the balance.
        db.prepare("UPDATE apartments SET balance = balance - ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ amount, actor.now, *draft.apartment_id, tenant_id })
            .run();
    }

    // Only cash receipts enter the cash register, as income; cancel_receipt looks for this entry
    // to decide whether to post a reversal.
    if (draft.payment_method == "cash") {
        db.prepare("INSERT INTO cash_register_entries (tenant_id, entry_date, type, document_type, document_number, "
                   "description, amount, category, receipt_id, created_at, created_by) "
                   "VALUES (?, ?, 'income', 'chitanta', ?, ?, ?, 'incasare_numerar', ?, ?, ?)")
            .bind_all(
                { tenant_id, draft.receipt_date, draft.receipt_number, draft.description + " — " + draft.payer_name,
                    amount, booking.receipt_id, actor.now, optional_value(actor.user_id) })
            .run();
        booking.cash_entry = true;
    }
    return booking;
}

void apply_advances(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::int64_t bill_id)
{
    // A missing bill reads as 0 to pay, and then no advance is touched.
    auto remaining
        = db.query_int("SELECT amount_to_pay FROM bills WHERE id = ? AND tenant_id = ?", { bill_id, tenant_id })
              .value_or(0);
    struct Advance {
        std::int64_t id;
        std::int64_t receipt_id;
        std::int64_t amount;
    };
    std::vector<Advance> advances;
    {
        // Only advances of issued receipts are read, oldest allocation first.
        auto stmt = db.prepare("SELECT ra.id, ra.receipt_id, ra.amount FROM receipt_allocations AS ra "
                               "JOIN receipts AS r ON r.id = ra.receipt_id WHERE r.tenant_id = ? "
                               "AND r.apartment_id = ? AND r.status = 'issued' AND ra.bill_id IS NULL ORDER BY ra.id");
        stmt.bind_all({ tenant_id, apartment_id });
        while (stmt.step())
            advances.push_back({ stmt.int64(0), stmt.int64(1), stmt.int64(2) });
    }
    for (auto const& advance : advances) {
        if (remaining <= 0)
            break;
        auto const take = std::min(remaining, advance.amount);
        remaining -= take;
        // An advance that is used up moves whole to the bill; otherwise it shrinks, and a new row
        // holds the part taken. With 100 to pay and advances of 70 and 50, the first moves whole,
        // the second keeps 20, and a new row of 30 goes to the bill.
        if (take == advance.amount) {
            // Records 'generated' as the status before, the same default cancel_receipt assumes
            // for a null one.
            db.prepare("UPDATE receipt_allocations SET bill_id = ?, bill_status_before = 'generated' WHERE id = ?")
                .bind_all({ bill_id, advance.id })
                .run();
        } else {
            db.prepare("UPDATE receipt_allocations SET amount = amount - ? WHERE id = ?")
                .bind_all({ take, advance.id })
                .run();
            db.prepare("INSERT INTO receipt_allocations (receipt_id, bill_id, amount, bill_status_before) "
                       "VALUES (?, ?, ?, 'generated')")
                .bind_all({ advance.receipt_id, bill_id, take })
                .run();
        }
        db.prepare("UPDATE bills SET total_paid = total_paid + ?, amount_to_pay = amount_to_pay - ?, "
                   "status = CASE WHEN amount_to_pay - ? <= 0 THEN 'paid' ELSE 'partial' END "
                   "WHERE id = ? AND tenant_id = ?")
            .bind_all({ take, take, take, bill_id, tenant_id })
            .run();
    }
}

void cancel_receipt(db::Connection& db, std::int64_t tenant_id, std::int64_t receipt_id,
    std::optional<std::string> const& reason, std::string const& today, Actor const& actor)
{
    struct Allocation {
        std::int64_t bill_id; // 0 for an advance
        std::int64_t amount;
        std::string status_before;
    };
    std::vector<Allocation> allocations;
    {
        // Collected first, because the allocations are deleted once the bills are restored.
        auto stmt = db.prepare("SELECT bill_id, amount, COALESCE(bill_status_before, 'generated') "
                               "FROM receipt_allocations WHERE receipt_id = ?");
        stmt.bind_all({ receipt_id });
        while (stmt.step())
            allocations.push_back(
                { stmt.is_null(0) ? std::int64_t { 0 } : stmt.int64(0), stmt.int64(1), stmt.text(2) });
    }
    for (auto const& allocation : allocations) {
        if (allocation.bill_id == 0)
            continue;
        // A bill carried forward meanwhile keeps that status; otherwise it is paid in part, or back to what it
        // was before any payment.
        auto const unpaid_status = allocation.status_before == "paid" || allocation.status_before == "partial"
            ? std::string("generated")
            : allocation.status_before;
        // Each SET term sees the row before the update. A bill due 200 with 150 paid, 100 of it
        // from this receipt, ends with 50 paid, 150 to pay and status partial.
        db.prepare(
              "UPDATE bills SET total_paid = total_paid - ?, amount_to_pay = MAX(0, total_due - (total_paid - ?)), "
              "status = CASE WHEN status = 'carried_forward' THEN status WHEN total_paid - ? > 0 THEN 'partial' "
              "ELSE ? END WHERE id = ? AND tenant_id = ?")
            .bind_all({ allocation.amount, allocation.amount, allocation.amount, unpaid_status, allocation.bill_id,
                tenant_id })
            .run();
    }
    // A bill carried forward since the payment passed its rest on as the next bill's arrears: the payment undone
    // adds to those arrears, down the chain, so every bill still carries exactly what the one before it left.
    for (auto const& allocation : allocations) {
        // Advances have no bill, so there is no chain to follow.
        auto next = allocation.bill_id == 0
            ? std::optional<std::int64_t> {}
            : db.query_int("SELECT superseded_by_id FROM bills WHERE id = ? AND superseded_by_id IS NOT NULL",
                { allocation.bill_id });
        while (next) {
            // total_due + ? - total_paid uses the old total_due, so it equals the new total_due
            // minus what was paid; a paid bill that owes again becomes partial.
            db.prepare(
                  "UPDATE bills SET balance_brought_forward = balance_brought_forward + ?, "
                  "total_due = total_due + ?, amount_to_pay = MAX(0, total_due + ? - total_paid), "
                  "status = CASE WHEN status = 'paid' THEN 'partial' ELSE status END WHERE id = ? AND tenant_id = ?")
                .bind_all({ allocation.amount, allocation.amount, allocation.amount, *next, tenant_id })
                .run();
            next = db.query_int(
                "SELECT superseded_by_id FROM bills WHERE id = ? AND superseded_by_id IS NOT NULL", { *next });
        }
    }
    // Advance rows are removed too, so money kept as an advance leaves with the receipt.
    db.prepare("DELETE FROM receipt_allocations WHERE receipt_id = ?").bind_all({ receipt_id }).run();

    auto stmt = db.prepare("SELECT apartment_id, amount, receipt_number, payer_name FROM receipts "
                           "WHERE id = ? AND tenant_id = ?");
    stmt.bind_all({ receipt_id, tenant_id });
    stmt.step();
    // 0 for a receipt of no apartment.
    auto const apartment_id = stmt.is_null(0) ? std::int64_t { 0 } : stmt.int64(0);
    auto const amount = stmt.int64(1);
    auto const number = stmt.text(2);
    auto const payer = stmt.text(3);
    // Mirrors book_receipt: the whole amount goes back on the apartment's balance, whatever part
    // of it had been allocated.
    if (apartment_id != 0)
        db.prepare("UPDATE apartments SET balance = balance + ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ amount, actor.now, apartment_id, tenant_id })
            .run();
    // A reversal is posted as an expense on the cancellation day, and only when the receipt had
    // brought cash in.
    if (db.query_int("SELECT 1 FROM cash_register_entries WHERE receipt_id = ? AND tenant_id = ? AND type = 'income'",
              { receipt_id, tenant_id })
            .has_value()) {
        db.prepare("INSERT INTO cash_register_entries (tenant_id, entry_date, type, document_type, document_number, "
                   "description, amount, category, receipt_id, created_at, created_by) "
                   "VALUES (?, ?, 'expense', 'chitanta', ?, ?, ?, 'storno_incasare', ?, ?, ?)")
            .bind_all({ tenant_id, today, number, "Anulare chitanța " + number + " — " + payer, amount, receipt_id,
                actor.now, optional_value(actor.user_id) })
            .run();
    }
    // The receipt row stays, marked cancelled with who, when and why; its number stays taken,
    // because number_taken does not look at status.
    db.prepare("UPDATE receipts SET status = 'cancelled', cancelled_at = ?, cancelled_by = ?, cancelled_reason = ? "
               "WHERE id = ? AND tenant_id = ?")
        .bind_all({ actor.now, optional_value(actor.user_id), optional_text(reason), receipt_id, tenant_id })
        .run();
}

}
