/*
 * Records one person declaration and brings the data derived from it up to date. It adds a history
 * row, resets the unit's register count to its latest declared month and writes the persons
 * parameter from that month's first day. Everything runs on the caller's connection, so the
 * caller's transaction covers all three writes.
 */
#include "declarations/PersonDeclarations.h"

#include "parameters/ParameterStore.h"

#include <array>
#include <cstdio>

namespace treplinor::declarations {

void record_declaration(db::Connection& db, Declaration const& declaration, std::string const& now)
{
    // The insert runs first so that the subquery below already sees the new row when it picks the
    // latest month.
    db.prepare("INSERT INTO person_declarations (tenant_id, apartment_id, persons_count, declared_by, year, month, "
               "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind_all({ declaration.tenant_id, declaration.apartment_id, declaration.persons_count,
            declaration.declared_by ? db::Value(*declaration.declared_by) : db::Value(nullptr),
            std::int64_t { declaration.year }, std::int64_t { declaration.month }, now })
        .run();
    // A late declaration for a past month corrects that month only: the register holds the latest month's count.
    db.prepare("UPDATE apartments SET updated_at = ?, person_count = (SELECT persons_count FROM person_declarations "
               "WHERE apartment_id = apartments.id ORDER BY COALESCE(year, 0) DESC, COALESCE(month, 0) DESC, id DESC "
               "LIMIT 1) WHERE id = ? AND tenant_id = ?")
        .bind_all({ now, declaration.apartment_id, declaration.tenant_id })
        .run();
    // The parameter is written even when this declaration is older than the register's latest one,
    // because it only starts at its own month.
    write_persons_parameter(db, declaration, now);
}

void write_persons_parameter(db::Connection& db, Declaration const& declaration, std::string const& now)
{
    constexpr std::int64_t UNITS_PER_PERSON = 10'000; // parameters are held in ten-thousandths
    std::array<char, 16> first_day {};
    // For example, year 2025 and month 3 give "2025-03-01". Three persons become 3 × 10000 = 30000
    // units.
    std::snprintf(first_day.data(), first_day.size(), "%04d-%02d-01", declaration.year, declaration.month);
    parameters::write_parameter(db, declaration.tenant_id,
        { .apartment_id = declaration.apartment_id,
            .key = parameters::ParameterKey::Persons,
            .value = parameters::ParameterValue::from_units(declaration.persons_count * UNITS_PER_PERSON) },
        first_day.data(), std::string("Declarație de persoane"), declaration.declared_by, now);
}

}
