#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::billing {

struct BillPdfLine {
    std::string description;
    std::string category_name;
    std::optional<std::int64_t> quantity; // thousandths
    std::string unit;
    std::optional<std::int64_t> unit_price; // ten-thousandths of a leu
    std::string method;
    std::int64_t amount = 0; // bani
};

// A bill as it is printed; amounts in bani, dates ISO.
struct BillPdfData {
    std::string association;
    std::string fiscal_code;
    std::string address;
    std::string account; // "IBAN: … · bank", empty without an IBAN
    std::string apartment_number;
    std::string building;
    std::string staircase;
    int year = 0;
    int month = 0;
    std::string issue_date;
    std::string due_date;
    std::int64_t expenses = 0;
    std::int64_t repair_fund = 0;
    std::int64_t rolling_fund = 0;
    std::int64_t brought_forward = 0;
    std::int64_t penalties = 0;
    std::int64_t total_due = 0;
    std::int64_t paid = 0;
    std::int64_t to_pay = 0;
    std::vector<BillPdfLine> lines;
};

// "1.234,56 lei": thousands by ".", decimals by ",".
std::string lei_text(std::int64_t bani);

// The bill on one A4 page; the total is the bill's own `total_due`, never recomputed.
std::string bill_pdf(BillPdfData const& bill);

// "lista-plata-ap-{number}-{YYYY}-{MM}.pdf", the number reduced to letters, digits and dashes.
std::string bill_pdf_file_name(std::string const& apartment_number, int year, int month);

}
