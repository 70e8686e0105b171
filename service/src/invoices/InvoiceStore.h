#pragma once

#include "db/Connection.h"
#include "invoices/InvoiceMonths.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::invoices {

// The fields an invoice is written with.
struct InvoiceFields {
    std::int64_t provider_id = 0;
    std::int64_t expense_category_id = 0;
    std::string invoice_number;
    int period_year = 0;
    int period_month = 0;
    std::string issue_date;
    std::optional<std::string> due_date;
    std::int64_t amount_total = 0;
    std::int64_t amount_paid = 0;
    std::string status = "pending";
    std::optional<std::string> notes;
    std::optional<std::string> document_path;
    std::vector<std::int64_t> staircase_ids;
    std::vector<std::int64_t> excluded_apartment_ids;
    std::optional<std::int64_t> eligible_units;
    int distribution_months = 1;
    std::optional<int> distribution_start_year;
    std::optional<int> distribution_start_month;
    std::optional<std::string> hold_until;
    bool is_held = false;
    std::optional<std::int64_t> split_of_id;
    std::optional<std::string> split_label;
};

struct Invoice {
    std::int64_t id = 0;
    InvoiceFields fields;
    std::string provider_name;
    std::string category_name;
    std::string category_method;
    std::int64_t lines_total = 0;
    std::int64_t line_count = 0;
    std::string created_at;
};

InvoiceSchedule schedule_of(InvoiceFields const& fields);
// Neither cancelled nor held, and its hold (if any) ends within or before the month.
bool counts_in_month(InvoiceFields const& fields, int year, int month);

std::optional<Invoice> find_invoice(db::Connection& db, std::int64_t tenant_id, std::int64_t id);

struct InvoiceFilter {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<std::int64_t> provider_id;
    std::optional<std::int64_t> expense_category_id;
    std::optional<std::string> status;
    // false: something is left to pay; true: fully paid. Cancelled invoices are neither.
    std::optional<bool> paid;
};
std::vector<Invoice> list_invoices(db::Connection& db, std::int64_t tenant_id, InvoiceFilter const& filter);
// Invoices whose distribution may reach the month (a multi-month invoice reaches up to 60 months after its start).
std::vector<Invoice> invoices_reaching(db::Connection& db, std::int64_t tenant_id, int year, int month);

std::int64_t insert_invoice(
    db::Connection& db, std::int64_t tenant_id, InvoiceFields const& fields, std::string const& now);
void update_invoice(
    db::Connection& db, std::int64_t tenant_id, std::int64_t id, InvoiceFields const& fields, std::string const& now);

// "Bloc A · Scara 1" by staircase id, for answers.
std::map<std::int64_t, std::string> staircase_labels(db::Connection& db, std::int64_t tenant_id);

nlohmann::json invoice_json(
    Invoice const& invoice, std::map<std::int64_t, std::string> const& staircase_labels, std::string const& today);

// Lower case without blanks, so that "TEB 7 160173" and "teb7160173" are one number.
std::string comparable_number(std::string const& number);

}
