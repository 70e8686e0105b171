#include "declarations/PersonDeclarations.h"

namespace treplinor::declarations {

void record_declaration(db::Connection& db, Declaration const& declaration, std::string const& now)
{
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
    write_persons_parameter(db, declaration);
}

void write_persons_parameter(db::Connection&, Declaration const&) { }

}
