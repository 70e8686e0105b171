#pragma once

#include "db/Connection.h"
#include "parameters/ParameterKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::parameters {

struct ApartmentParameters {
    std::int64_t id = 0;
    std::int64_t building_id = 0;
    std::string building_name;
    std::int64_t staircase_id = 0;
    std::string staircase_name;
    std::string number;
    bool is_active = true;
    bool is_exempt = false;
    ParameterValues values {};
};

// Every apartment of the association with the values valid on `date` (ISO): the latest value from that date or
// before, else the apartments register's figure (persons, share of the common property, surface), else zero.
std::vector<ApartmentParameters> apartments_at(db::Connection& db, std::int64_t tenant_id, std::string const& date);

struct ParameterWrite {
    std::int64_t apartment_id = 0;
    ParameterKey key = ParameterKey::Persons;
    ParameterValue value;
};

// Writes the value from `valid_from` (a month's first day): the value open at that day ends the day before, and the
// new one ends the day before the next later value, if any.
void write_parameter(db::Connection& db, std::int64_t tenant_id, ParameterWrite const& change,
    std::string const& valid_from, std::optional<std::string> const& note, std::optional<std::int64_t> user_id,
    std::string const& now);

struct HistoryItem {
    ParameterKey key = ParameterKey::Persons;
    ParameterValue value;
    std::string valid_from;
    std::optional<std::string> valid_until;
    std::optional<std::string> note;
};

std::vector<HistoryItem> parameter_history(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id);

// "2026-03-01" → "2026-02-28".
std::string day_before(std::string const& iso_date);

}
