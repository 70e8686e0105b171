#pragma once

#include "db/Connection.h"
#include "tenancy/TenantContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::dashboard {

// A billing month; `index` orders months across years.
struct Month {
    int year = 0;
    int month = 0;

    int index() const { return year * 12 + month - 1; }
    static Month from_index(int index) { return { index / 12, index % 12 + 1 }; }
    Month previous() const { return from_index(index() - 1); }
    Month next() const { return from_index(index() + 1); }
    // "2026-03-01", the first day, and the first day of the next month: receipts dated in [first, after).
    std::string first_day() const;
    std::string first_day_after() const { return next().first_day(); }
};

std::string today_text(std::int64_t now_seconds);
Month month_of(std::string const& date);

// The latest month with bills or invoices; with neither, the month of `today`.
Month working_month(db::Connection& db, std::int64_t tenant_id, std::string const& today);

nlohmann::json money_json(std::int64_t bani);
// {year, month, label}
nlohmann::json period_json(Month month);
// part / whole × 100 with one decimal, half away from zero; 0 when the whole is not above 0.
nlohmann::json percent_json(std::int64_t part, std::int64_t whole);

// The Romanian plural form a count takes: 1 "one", 0 and counts ending in 01–19 "few", the rest "many".
std::string plural_ro(std::int64_t count, std::string const& one, std::string const& few, std::string const& many);

// What the month's bills charge of their own: expenses, funds and penalties, not the arrears they carry.
std::int64_t billed_in(db::Connection& db, std::int64_t tenant_id, Month month);
// What was paid on the month's bills towards their own charges: a payment settles the arrears a bill carries first.
std::int64_t collected_for_bills_of(db::Connection& db, std::int64_t tenant_id, Month month);
// Issued receipts dated in the month.
std::int64_t collected_in(db::Connection& db, std::int64_t tenant_id, Month month);

// What the bills still ask for, and how many apartments owe it.
struct Outstanding {
    std::int64_t amount = 0;
    std::int64_t apartments = 0;
};
Outstanding outstanding(db::Connection& db, std::int64_t tenant_id);

// The apartment's debt, attributed to its newest bills first, since payments settle the oldest debt first.
struct ApartmentDebt {
    std::int64_t apartment_id = 0;
    std::string number;
    std::int64_t amount = 0;
    int months = 0; // bills not fully paid
    std::optional<std::string> oldest_due_date;
};
// Every apartment that owes something, in apartment order.
std::vector<ApartmentDebt> apartment_debts(
    db::Connection& db, std::int64_t tenant_id, std::optional<std::int64_t> only_apartment = std::nullopt);

// Days from the date to today, never below 0.
std::int64_t days_since(std::string const& date, std::string const& today);

// Whether the caller may see every apartment of the association, or only the ones they hold.
bool reads_every_apartment(tenancy::TenantRequest const& call);
// The apartment of the association the caller may see; 404 otherwise, so that another's apartment is not revealed.
std::int64_t visible_apartment(tenancy::TenantRequest& call, std::int64_t apartment_id);

// "months" from the query, 1–60, 12 when absent; 422 otherwise.
int query_months(http::Request const& request);

}
