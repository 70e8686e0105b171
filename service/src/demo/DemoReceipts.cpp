/*
 * Books demo payment receipts against the apartments' current bills that still have something to
 * pay. The query gathers each apartment, its payer and the amount owed, in apartment-number order.
 * Walking that list, the apartment at index 0, 3, 6… pays in full, the next pays half rounded down
 * to whole lei, and the third pays nothing. Each paying apartment gets a fresh receipt number and
 * one intretinere item. The receipt is booked with the admin as actor and today's date taken from
 * `now`.
 */
#include "demo/DemoReceipts.h"

#include "receipts/ReceiptBook.h"

#include <vector>

namespace treplinor::demo {

void seed_demo_receipts(db::Connection& db, std::int64_t tenant_id, std::int64_t admin_id, std::string const& now)
{
    struct Owed {
        std::int64_t apartment_id;
        std::string payer;
        std::int64_t to_pay;
    };
    std::vector<Owed> owed;
    {
        // Numeric order comes first so that apartment 10 follows 9. The text and id tie-breakers
        // keep the order stable. An owner without a name is printed as 'Proprietar'.
        auto stmt = db.prepare("SELECT b.apartment_id, COALESCE(a.owner_name, 'Proprietar'), b.amount_to_pay "
                               "FROM bills AS b JOIN apartments AS a ON a.id = b.apartment_id "
                               "WHERE b.tenant_id = ? AND b.superseded_by_id IS NULL AND b.amount_to_pay > 0 "
                               "ORDER BY CAST(a.number AS INTEGER), a.number, a.id");
        stmt.bind_all({ tenant_id });
        while (stmt.step())
            owed.push_back({ stmt.int64(0), stmt.text(1), stmt.int64(2) });
    }
    receipts::Actor const actor { admin_id, now };
    // `now` must begin with a YYYY-MM-DD date, because its first ten characters become the receipt
    // date.
    auto const today = now.substr(0, 10);
    for (std::size_t i = 0; i < owed.size(); ++i) {
        // One in three pays everything, one in three half in whole lei, the rest nothing yet.
        auto const amount = i % 3 == 0 ? owed[i].to_pay : i % 3 == 1 ? owed[i].to_pay / 200 * 100 : 0;
        // The half-payment rounds down to whole lei: 12'345 bani owed gives 12'345 / 200 * 100 =
        // 6'100 bani. Amounts under 200 bani halve to zero and are skipped, like the unpaid third.
        if (amount <= 0)
            continue;
        receipts::ReceiptDraft draft;
        // A number is drawn for each receipt right before that receipt is booked.
        draft.receipt_number = receipts::next_numbers(db, tenant_id, 1).front();
        draft.receipt_date = today;
        draft.apartment_id = owed[i].apartment_id;
        draft.payer_name = owed[i].payer;
        // The payment method alternates on index parity, independently of the pay-in-full / half /
        // nothing cycle.
        draft.payment_method = i % 2 == 0 ? "cash" : "bank_transfer";
        draft.type = "intretinere";
        draft.description = "Plată întreținere";
        draft.items.push_back({ "intretinere", amount });
        receipts::book_receipt(db, tenant_id, draft, actor);
    }
}

}
