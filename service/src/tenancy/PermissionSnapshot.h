#pragma once

#include "db/Connection.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace treplinor::tenancy {

inline constexpr std::array<std::string_view, 24> FEATURE_SWITCHES {
    "billing",
    "meters",
    "resident_meter_submit",
    "distributor_meters",
    "meetings",
    "legal",
    "efactura",
    "accounting",
    "provider_invoices",
    "provider_payments",
    "reconciliation",
    "payments_cash",
    "parking",
    "notice_board",
    "members",
    "inventory",
    "heat_distribution",
    "fiscal_declarations",
    "expense_claims",
    "employees",
    "debtors_list",
    "calendar",
    "bank_export",
    "audit_log",
};

inline constexpr std::array<std::string_view, 5> RESIDENT_SECTIONS { "messages", "interventions", "emergencies",
    "documents", "polls" };

// Every permission key the UI knows.
std::set<std::string> all_permission_keys();

// Keys follow the module grades: a role holds the keys that gate every module it may open, and the keys of actions
// on the modules it may change.
std::set<std::string> permission_keys_for(std::string_view role, bool is_platform_admin);

// Switch name → on/off for the association; a switch without a stored value is on.
nlohmann::json feature_switches(db::Connection& db, std::int64_t tenant_id);
nlohmann::json resident_sections(db::Connection& db, std::int64_t tenant_id);

}
