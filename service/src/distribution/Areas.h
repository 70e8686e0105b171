#pragma once

#include "db/Connection.h"
#include "distribution/Engine.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace treplinor::distribution {

inline constexpr std::array<std::string_view, 6> SCOPE_TYPES { "association", "building", "staircase", "section",
    "group", "apartments" };

bool is_scope_type(std::string_view scope_type);
// Building, staircase, section and group name one area by id.
bool scope_needs_id(std::string_view scope_type);

// A stored id list ("[3,7]"); anything else reads as empty.
std::vector<std::int64_t> parse_id_list(std::string const& text);
std::string id_list_text(std::vector<std::int64_t> const& ids);

// An expense column's or an invoice's own area: only its staircases when it has any, minus its exclusions.
AreaFilter staircases_and_exclusions(
    std::vector<std::int64_t> const& staircase_ids, std::vector<std::int64_t> const& excluded_apartment_ids);

// A line's area inside the association. An unknown or deleted area is an empty set, never an error.
AreaFilter line_area(db::Connection& db, std::int64_t tenant_id, std::string_view scope_type,
    std::optional<std::int64_t> scope_id, std::vector<std::int64_t> const& scope_apartment_ids);

// Whether the area named by a line exists in the association (for refusing another association's areas).
bool area_exists(db::Connection& db, std::int64_t tenant_id, std::string_view scope_type, std::int64_t scope_id);

// Every one of `ids` is a row of `table` in the association; `table` is always one of ours.
bool all_owned(
    db::Connection& db, std::string const& table, std::int64_t tenant_id, std::vector<std::int64_t> const& ids);

}
