/*
 * Works out which apartments an area covers and checks that ids named in a request belong to the
 * association. Scope types map to AreaFilter values. "association" leaves every part unset, so
 * everyone passes. "apartments" uses the sent list. Building, staircase, section and group query
 * the database for their member ids. Id lists travel as JSON array text, written by id_list_text
 * and read by parse_id_list, and all_owned reuses that text with SQLite's json_each to test many
 * ids in one query.
 */
#include "distribution/Areas.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

namespace treplinor::distribution {

bool is_scope_type(std::string_view scope_type)
{
    // Exact, case-sensitive match against the six names.
    return std::ranges::find(SCOPE_TYPES, scope_type) != SCOPE_TYPES.end();
}

bool scope_needs_id(std::string_view scope_type)
{
    return scope_type == "building" || scope_type == "staircase" || scope_type == "section" || scope_type == "group";
}

std::vector<std::int64_t> parse_id_list(std::string const& text)
{
    std::vector<std::int64_t> ids;
    // Parsing with exceptions off turns malformed text into a discarded value, which is_array
    // rejects, so "" or "abc" give an empty list instead of throwing.
    auto const parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_array())
        return ids;
    for (auto const& item : parsed)
        if (item.is_number_integer())
            ids.push_back(item.get<std::int64_t>());
    return ids;
}

std::string id_list_text(std::vector<std::int64_t> const& ids) { return nlohmann::json(ids).dump(); }

AreaFilter staircases_and_exclusions(
    std::vector<std::int64_t> const& staircase_ids, std::vector<std::int64_t> const& excluded_apartment_ids)
{
    AreaFilter filter;
    // An empty staircase list leaves the part unset, meaning no staircase restriction; an empty
    // set would instead exclude every apartment.
    if (!staircase_ids.empty())
        filter.staircases = std::set<std::int64_t>(staircase_ids.begin(), staircase_ids.end());
    filter.excluded.insert(excluded_apartment_ids.begin(), excluded_apartment_ids.end());
    return filter;
}

namespace {

// Collects the first column of each row; the set drops duplicates, so an apartment listed twice in
// a group counts once.
std::set<std::int64_t> ids_of(db::Connection& db, std::string const& sql, std::vector<db::Value> const& params)
{
    std::set<std::int64_t> ids;
    auto stmt = db.prepare(sql);
    stmt.bind_all(params);
    while (stmt.step())
        ids.insert(stmt.int64(0));
    return ids;
}

}

AreaFilter line_area(db::Connection& db, std::int64_t tenant_id, std::string_view scope_type,
    std::optional<std::int64_t> scope_id, std::vector<std::int64_t> const& scope_apartment_ids)
{
    AreaFilter filter;
    if (scope_type == "association")
        return filter;
    if (scope_type == "apartments") {
        filter.members = std::set<std::int64_t>(scope_apartment_ids.begin(), scope_apartment_ids.end());
        return filter;
    }
    // From here members is set but empty, so a missing scope_id or an unrecognised scope type
    // passes nobody instead of everybody.
    filter.members = std::set<std::int64_t>();
    if (!scope_id)
        return filter;
    if (scope_type == "building") {
        filter.members
            = ids_of(db, "SELECT id FROM apartments WHERE tenant_id = ? AND building_id = ?", { tenant_id, *scope_id });
    } else if (scope_type == "staircase") {
        filter.members = ids_of(
            db, "SELECT id FROM apartments WHERE tenant_id = ? AND staircase_id = ?", { tenant_id, *scope_id });
    } else if (scope_type == "section" || scope_type == "group") {
        // Sections and groups both live in apartment_groups; the tenant condition sits on the
        // group, so another association's group yields no members.
        filter.members = ids_of(db,
            "SELECT m.apartment_id FROM apartment_group_members AS m JOIN apartment_groups AS g ON g.id = m.group_id "
            "WHERE g.tenant_id = ? AND g.id = ?",
            { tenant_id, *scope_id });
    }
    return filter;
}

bool area_exists(db::Connection& db, std::int64_t tenant_id, std::string_view scope_type, std::int64_t scope_id)
{
    // Any type other than building or staircase is looked up in apartment_groups; read_line_body
    // calls this only for types where scope_needs_id holds.
    std::string table = scope_type == "building" ? "buildings"
        : scope_type == "staircase"              ? "staircases"
                                                 : "apartment_groups";
    return all_owned(db, table, tenant_id, { scope_id });
}

bool all_owned(
    db::Connection& db, std::string const& table, std::int64_t tenant_id, std::vector<std::int64_t> const& ids)
{
    // Duplicates are collapsed first because COUNT counts matching rows: {4, 4} must be compared
    // against one row, not two.
    std::set<std::int64_t> const unique(ids.begin(), ids.end());
    if (unique.empty())
        return true;
    auto const found = db.query_int(
        "SELECT COUNT(*) FROM " + table + " WHERE tenant_id = ? AND id IN (SELECT value FROM json_each(?))",
        { tenant_id, id_list_text(std::vector<std::int64_t>(unique.begin(), unique.end())) });
    // For ids {3, 7} with only 3 in this association, the count is 1 against a size of 2, so the
    // answer is false.
    return static_cast<std::size_t>(found.value_or(0)) == unique.size();
}

}
