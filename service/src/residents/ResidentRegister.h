#pragma once

#include "db/Connection.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace treplinor::residents {

// The columns of apartment_people a list or an answer reads, in the order resident_json expects.
extern char const* const RESIDENT_COLUMNS;

// One row read with RESIDENT_COLUMNS; the personal numeric code is masked unless the reader manages residents.
nlohmann::json resident_json(db::Statement& row, bool show_national_id);

// A person counts as living in the unit until the day they move out; the condition takes today as its one
// parameter.
std::string const& still_living_condition();

// One primary contact per unit: every other person of the unit stops being one.
void clear_other_primary_contacts(
    db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::int64_t keep_person_id);

// The register's owner name follows the residents: the primary owner, else the first owner still living there.
// A unit with no owner recorded keeps the name typed in the register.
void refresh_owner_name(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::string const& now);

// YYYY-MM-DD of an ISO instant.
inline std::string day_of(std::string const& iso) { return iso.substr(0, 10); }

}
