#pragma once

#include "db/Connection.h"
#include "http/Http.h"
#include "invoices/InvoiceStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::invoices {

// One part of an invoice split by percentages into sibling records.
struct SplitPart {
    std::int64_t percent = 0; // hundredths of a percent
    std::optional<std::string> label;
    std::optional<std::int64_t> expense_category_id;
    std::vector<std::int64_t> excluded_apartment_ids;
};

struct InvoiceBody {
    InvoiceFields fields;
    std::vector<SplitPart> splits; // only on create
    bool force_duplicate = false;
};

// Reads an invoice body over the stored invoice (on update only the sent fields change), checks every field and
// the rules across them, and throws 422 naming every field at fault.
InvoiceBody read_invoice_body(
    http::Request const& request, db::Connection& db, std::int64_t tenant_id, Invoice const* existing);

// The amounts of the parts: largest remainder over the percentages, so they add up to the total.
std::vector<std::int64_t> split_amounts(std::int64_t total, std::vector<SplitPart> const& splits);

}
