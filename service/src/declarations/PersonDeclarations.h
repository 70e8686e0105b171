#pragma once

#include "db/Connection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::declarations {

struct Declaration {
    std::int64_t tenant_id = 0;
    std::int64_t apartment_id = 0;
    std::int64_t persons_count = 0;
    int year = 0;
    int month = 0;
    std::optional<std::int64_t> declared_by;
};

// Keeps the declaration in the unit's history and brings the register's persons (and the month's persons
// parameter) in step with it. Runs inside the caller's transaction.
void record_declaration(db::Connection& db, Declaration const& declaration, std::string const& now);

// The persons parameter from the declared month's first day, which distributions by persons read; a later
// month's value keeps its own start, so a late declaration corrects its month only.
void write_persons_parameter(db::Connection& db, Declaration const& declaration, std::string const& now);

}
