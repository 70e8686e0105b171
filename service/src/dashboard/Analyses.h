#pragma once

#include "dashboard/Figures.h"

#include <nlohmann/json.hpp>

namespace treplinor::dashboard {

// The `months` months up to the working month: billed, collected and spent, and how the money came in.
nlohmann::json cashflow(db::Connection& db, std::int64_t tenant_id, int months, std::string const& today);

// The year's provider invoices by expense category, against the year before.
nlohmann::json expenses_by_category(db::Connection& db, std::int64_t tenant_id, int year);

// Who owes, how long since, the largest debtors, and the total owed at the end of each of the `months` months.
nlohmann::json debtors(db::Connection& db, std::int64_t tenant_id, int months, std::string const& today);

// One apartment's bills month by month beside the association's average bill.
nlohmann::json apartment_history(
    db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, int months, std::string const& today);

}
