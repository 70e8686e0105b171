#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace treplinor::receipts {

struct ReceiptItem {
    std::string category;
    std::int64_t amount = 0; // bani
};

// One receipt to issue; its number is already chosen and free.
struct ReceiptDraft {
    std::string receipt_number;
    std::string receipt_date;
    std::optional<std::int64_t> apartment_id;
    std::string payer_name;
    std::string payment_method = "cash";
    std::string type; // "intretinere" for the main receipt, the fund's key for a fund receipt
    std::string description;
    std::vector<ReceiptItem> items;
    std::optional<std::string> idempotency_key;
};

struct Actor {
    std::optional<std::int64_t> user_id;
    std::string now; // ISO UTC
};

// What booking a receipt did.
struct Booking {
    std::int64_t receipt_id = 0;
    std::int64_t allocated_to_bills = 0;
    std::int64_t advance = 0;
    bool cash_entry = false;
};

// Receipts are numbered in one series per association.
inline constexpr char const* DEFAULT_SERIES = "";

// The `count` numbers after the highest number used, skipping any taken. Proposed only: nothing is reserved.
std::vector<std::string> next_numbers(db::Connection& db, std::int64_t tenant_id, std::size_t count);
bool number_taken(db::Connection& db, std::int64_t tenant_id, std::string const& number);

// Writes the receipt, pays the apartment's open bills oldest first (the rest is an advance), lowers the
// apartment's balance and, for cash, writes the cash book's income entry. The caller holds the transaction.
Booking book_receipt(db::Connection& db, std::int64_t tenant_id, ReceiptDraft const& draft, Actor const& actor);

// Spends the apartment's advances, oldest first, on a bill just generated. Deleting the bill turns them back into
// advances, since an allocation loses its bill with it.
void apply_advances(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::int64_t bill_id);

// Undoes every effect of an issued receipt except its number: bill payments and statuses, the advance, the
// balance, and the cash entry (by a reversing entry, so the cash book keeps its history). The caller holds the
// transaction and has checked that the receipt is issued.
void cancel_receipt(db::Connection& db, std::int64_t tenant_id, std::int64_t receipt_id,
    std::optional<std::string> const& reason, std::string const& today, Actor const& actor);

}
