#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::printing {

// One apartment's bill of the month as the official documents print it; amounts in bani.
struct SheetApartment {
    std::string building;
    std::string staircase;
    std::string number;
    std::string owner;
    std::string type; // "apartment", "commercial"
    std::int64_t persons = 0;
    std::vector<std::int64_t> by_column; // the month's expenses, one per column of `MonthSheet::columns`
    std::int64_t expenses = 0;
    std::int64_t repair_fund = 0;
    std::int64_t rolling_fund = 0;
    std::int64_t arrears = 0;
    std::int64_t penalties = 0;
    std::int64_t total_due = 0;
};

// The six figures of the month summed over apartments, as the documents' totals print them; bani.
struct SheetTotals {
    std::int64_t expenses = 0;
    std::int64_t repair_fund = 0;
    std::int64_t rolling_fund = 0;
    std::int64_t arrears = 0;
    std::int64_t penalties = 0;
    std::int64_t total_due = 0;

    void add(SheetApartment const& apartment);
};

// What one invoice (or one column without an invoice) brings into the month's bills.
struct SheetInvoice {
    std::string provider; // empty without an invoice
    std::string invoice_number;
    std::string category;
    std::string fund; // "expenses", "repair_fund" or "rolling_fund"
    std::optional<std::int64_t> invoice_total;
    std::int64_t billed = 0; // the sum of the apartments' shares this month
};

// The month's bills, with what the official documents need around them.
struct MonthSheet {
    std::string association;
    std::string fiscal_code;
    std::string address;
    std::string account; // "IBAN: … · bank", empty without an IBAN
    int year = 0;
    int month = 0;
    std::string due_date; // ISO; the earliest when the bills differ
    bool penalties_enabled = false;
    std::int64_t daily_rate = 0; // ten-thousandths of a percent
    std::int64_t grace_days = 0;
    std::vector<std::string> columns; // the month's expense columns, in the association's order
    std::vector<SheetApartment> apartments; // by building, staircase and number
    std::vector<SheetInvoice> invoices;
};

SheetTotals sheet_totals(MonthSheet const& sheet);

// The month's sheet; nullopt when the month has no bills.
std::optional<MonthSheet> load_month_sheet(db::Connection& db, std::int64_t tenant_id, int year, int month);

// "1.234,56": thousands by ".", decimals by ",", without the currency.
std::string amount_text(std::int64_t bani);
// "31.03.2026" from an ISO date.
std::string date_text(std::string const& iso);
// "0,2" from a rate in ten-thousandths of a percent.
std::string rate_text(std::int64_t ten_thousandths);
// "Bloc A · Scara 1", "Bloc C" in a building without staircases.
std::string staircase_label(SheetApartment const& apartment);

}
