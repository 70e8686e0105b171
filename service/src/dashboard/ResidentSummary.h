#pragma once

#include "dashboard/Figures.h"

#include <nlohmann/json.hpp>

namespace treplinor::dashboard {

// One apartment's summary: what it owes, its credit, its latest bills and payments; zeros without an apartment.
nlohmann::json resident_summary(
    db::Connection& db, std::int64_t tenant_id, std::optional<std::int64_t> apartment_id, std::string const& today);

// The first apartment the user holds in the association, in apartment order.
std::optional<std::int64_t> first_held_apartment(db::Connection& db, std::int64_t tenant_id, std::int64_t user_id);

}
