/*
 * Helpers shared by the resident routes over apartment_people. They provide the column list and
 * the JSON shape of a row, and the date condition for people still living in a unit. Two upkeep
 * steps run after changes: one keeps a single primary contact, the other copies the current
 * owner's name into apartments. RESIDENT_COLUMNS and resident_json must keep the same order,
 * because resident_json reads by column index.
 */
#include "residents/ResidentRegister.h"

#include "money/Decimal.h"
#include "residents/NationalId.h"

namespace treplinor::residents {

// Position i here is column i in resident_json; a new column is appended here and read at its new
// index there.
char const* const RESIDENT_COLUMNS
    = "id, first_name, last_name, quality, is_owner, is_primary_contact, move_in_date, move_out_date, status, cnp, "
      "id_series, id_number, phone, phone_secondary, contact_email, user_id, ownership_share, email";

namespace {

nlohmann::json text_or_null(db::Statement& row, int column)
{
    return row.is_null(column) ? nlohmann::json(nullptr) : nlohmann::json(row.text(column));
}

}

std::string const& still_living_condition()
{
    // Dates are stored as YYYY-MM-DD, so text order is calendar order.
    static std::string const condition = "(move_out_date IS NULL OR move_out_date > ?)";
    return condition;
}

nlohmann::json resident_json(db::Statement& row, bool show_national_id)
{
    auto const first = row.text(1);
    auto const last = row.is_null(2) ? std::string() : row.text(2);
    // Family name first: last 'X' and first 'Y' give 'X Y'; with no last name, only the first
    // name.
    auto name = last.empty() ? first : last + " " + first;
    nlohmann::json cnp = nullptr;
    if (!row.is_null(9))
        cnp = show_national_id ? row.text(9) : masked_national_id(row.text(9));
    return {
        { "id", row.int64(0) },
        { "first_name", first },
        { "last_name", last },
        { "name", name },
        { "quality", row.text(3) },
        { "is_owner", row.int64(4) != 0 },
        { "is_primary_contact", row.int64(5) != 0 },
        { "move_in_date", text_or_null(row, 6) },
        { "move_out_date", text_or_null(row, 7) },
        { "status", row.text(8) },
        { "cnp", cnp },
        { "id_series", show_national_id ? text_or_null(row, 10) : nlohmann::json(nullptr) },
        { "id_number", show_national_id ? text_or_null(row, 11) : nlohmann::json(nullptr) },
        { "phone", text_or_null(row, 12) },
        { "phone_secondary", text_or_null(row, 13) },
        { "contact_email", text_or_null(row, 14) },
        { "user_id", row.is_null(15) ? nlohmann::json(nullptr) : nlohmann::json(row.int64(15)) },
        { "ownership_share", row.is_null(16) ? nlohmann::json(nullptr) : money::decimal_json(row.int64(16), 4) },
        { "email", text_or_null(row, 17) },
    };
}

void clear_other_primary_contacts(
    db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::int64_t keep_person_id)
{
    db.prepare(
          "UPDATE apartment_people SET is_primary_contact = 0 WHERE tenant_id = ? AND apartment_id = ? AND id <> ?")
        .bind_all({ tenant_id, apartment_id, keep_person_id })
        .run();
}

void refresh_owner_name(db::Connection& db, std::int64_t tenant_id, std::int64_t apartment_id, std::string const& now)
{
    // TRIM drops the leading space when last_name is NULL. Among eligible owners the primary
    // contact wins, then the lowest id.
    auto owner = db.prepare("SELECT TRIM(COALESCE(last_name, '') || ' ' || first_name) FROM apartment_people "
                            "WHERE tenant_id = ? AND apartment_id = ? AND is_owner = 1 AND status = 'approved' AND "
        + still_living_condition() + " ORDER BY is_primary_contact DESC, id LIMIT 1");
    // Today's date fills the one placeholder of still_living_condition, after the tenant and
    // apartment ids.
    owner.bind_all({ tenant_id, apartment_id, day_of(now) });
    if (!owner.step())
        return;
    db.prepare("UPDATE apartments SET owner_name = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all({ owner.text(0), now, apartment_id, tenant_id })
        .run();
}

}
