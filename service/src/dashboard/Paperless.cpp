/*
 * Reads and changes the paper-slip choice on the caller's apartments. set_own_paperless validates
 * the body, which needs the flag and a non-empty list of positive apartment ids. Inside one
 * transaction it checks that the caller is a resident of every listed apartment before updating
 * any. It then answers with own_paperless, so the reply lists the caller's apartments with their
 * current choice, in building, staircase and number order.
 */
#include "dashboard/Paperless.h"

#include "http/ApiError.h"
#include "validation/BodyReader.h"

#include <set>

namespace treplinor::dashboard {

using http::ApiError;
using nlohmann::json;
using validation::FieldSpec;
using validation::FieldType;

namespace {

FieldSpec const PAPERLESS { .name = "paperless",
    .type = FieldType::Boolean,
    .required = true,
    .required_message = "Valoarea trebuie să fie da sau nu.",
    .invalid_message = "Valoarea trebuie să fie da sau nu." };

constexpr char const* IDS_MESSAGE = "Alege cel puțin un apartament.";

// Duplicate ids collapse in the set. At the first id that is not a positive integer the whole set
// is dropped, so nothing is checked or updated. A missing or empty array records the message and
// yields an empty set.
std::set<std::int64_t> apartment_ids(validation::BodyReader& body)
{
    std::set<std::int64_t> ids;
    auto const& sent = body.body().contains("apartment_ids") ? body.body()["apartment_ids"] : json();
    if (!sent.is_array() || sent.empty()) {
        body.errors().add("apartment_ids", IDS_MESSAGE);
        return ids;
    }
    for (auto const& id : sent) {
        if (!id.is_number_integer() || id.get<std::int64_t>() < 1) {
            body.errors().add("apartment_ids", "Apartamentul nu este valid.");
            return {};
        }
        ids.insert(id.get<std::int64_t>());
    }
    return ids;
}

}

json own_paperless(db::Connection& db, std::int64_t tenant_id, std::int64_t user_id)
{
    auto stmt
        = db.prepare("SELECT a.id, a.number, a.paperless_slips FROM apartment_residents AS r "
                     "JOIN apartments AS a ON a.id = r.apartment_id JOIN buildings AS bl ON bl.id = a.building_id "
                     "JOIN staircases AS s ON s.id = a.staircase_id "
                     "WHERE r.user_id = ? AND r.tenant_id = ? AND a.tenant_id = ? "
                     "ORDER BY bl.name, s.name, CAST(a.number AS INTEGER), a.number, a.id");
    stmt.bind_all({ user_id, tenant_id, tenant_id });
    json rows = json::array();
    while (stmt.step())
        rows.push_back({ { "apartment_id", stmt.int64(0) }, { "number", stmt.text(1) },
            { "paperless_slips", stmt.int64(2) != 0 } });
    return rows;
}

json set_own_paperless(tenancy::TenantRequest& call, std::string const& now)
{
    validation::BodyReader body(call.request);
    auto const paperless = body.integer(PAPERLESS);
    auto const ids = apartment_ids(body);
    body.finish();
    db::Transaction transaction(call.db);
    // Ownership is checked for all ids before the first update, so one foreign id throws a 404,
    // the transaction rolls back and no apartment changes.
    for (auto const id : ids) {
        if (!call.db.query_int("SELECT 1 FROM apartment_residents AS r JOIN apartments AS a ON a.id = r.apartment_id "
                               "WHERE r.apartment_id = ? AND r.user_id = ? AND r.tenant_id = ? AND a.tenant_id = ?",
                { id, call.user.id, call.tenant.tenant_id, call.tenant.tenant_id }))
            throw ApiError::not_found();
    }
    for (auto const id : ids)
        call.db.prepare("UPDATE apartments SET paperless_slips = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
            .bind_all({ *paperless, now, id, call.tenant.tenant_id })
            .run();
    transaction.commit();
    return own_paperless(call.db, call.tenant.tenant_id, call.user.id);
}

}
