#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace treplinor::receipts {

// A receipt as it is printed; amounts in bani, dates ISO.
struct ReceiptPdfData {
    std::string association;
    std::string address;
    std::string fiscal_code;
    std::string series;
    std::string number;
    std::string date;
    std::string payer;
    std::string apartment; // "Ap. 12 · sc. A", empty without an apartment
    std::int64_t amount = 0;
    std::string description;
    std::vector<std::pair<std::string, std::int64_t>> items; // category key, amount
    std::string payment_method;
    bool cancelled = false;
    std::string cancelled_at;
    std::string cancelled_reason;
};

// The label a receipt shows for a category key ("fond_rulment" → "Fond de rulment").
std::string receipt_category_label(std::string const& key);

// The receipt on the upper half of an A4 page; a cancelled one is crossed by "ANULATĂ".
std::string receipt_pdf(ReceiptPdfData const& receipt);

// "chitanta_{number}.pdf", the number reduced to letters, digits and dashes.
std::string receipt_pdf_file_name(std::string const& number);

}
