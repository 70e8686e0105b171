#pragma once

#include "db/Connection.h"
#include "http/ApiError.h"
#include "validation/FieldSpec.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::collections {

using validation::FieldSpec;
using validation::FieldType;

// A row of another table shown inside each row, e.g. "building": {"id", "name"}.
struct Relation {
    std::string name {};
    std::string foreign_key {};
    std::string table {};
    std::string label_column = "name";
    std::vector<std::string> extra_columns {}; // shown beside the label, e.g. a meter type's "unit"
};

// A sort the list accepts as ?sort=name or ?sort=-name; the expression is SQL over the row alias "t".
struct SortKey {
    std::string name {};
    std::string expression {};
};

using RowCheck = std::function<void(
    nlohmann::json const& row, http::ValidationErrors& errors, db::Connection& db, std::int64_t tenant_id)>;

// Sets fields the request left empty from the others, inside the write's transaction (it may add rows), before the
// row is checked; `now` is the write's timestamp.
using RowFill = std::function<void(nlohmann::json& row, http::ValidationErrors& errors, db::Connection& db,
    std::int64_t tenant_id, std::string const& now)>;

// One tenant-scoped collection: list, read, create, update and delete come from this declaration alone.
// Every identifier here is ours; requests only ever supply bound values. The statements are prepared at start-up,
// so a declaration naming a missing column stops the service there.
struct CollectionSpec {
    std::string route {}; // under /api/v1, e.g. "/apartments"
    std::string table {};
    std::string module {}; // the catalogue module whose access grades govern the collection
    std::vector<FieldSpec> fields {};
    std::vector<std::string> filters {}; // fields usable as ?field=value
    std::vector<std::string> search_fields {}; // matched by ?search= (also ?q=), ignoring case and diacritics
    std::vector<SortKey> sort_keys {};
    std::string default_sort {}; // a sort key name, "-" in front for descending
    std::vector<Relation> relations {};
    // Members without access to the module still read the rows this SQL condition (over alias "t", one "?" bound to
    // the user's id) marks as theirs, e.g. a resident's own apartments.
    std::string own_rows_condition {};
    RowCheck check {}; // rules across fields, after each field is valid
    // When set, DELETE only clears this boolean field, so the row's history stays.
    std::string deactivate_field {};
    // With deactivate_field: lists leave deactivated rows out unless the field is asked for as a filter.
    bool hide_deactivated = false;
    // Bodies may hold only the declared fields; anything else is refused by name.
    bool strict_fields = false;
    RowFill fill {};
    // Lists show only the rows this SQL condition (over alias "t") holds for; rows the service keeps for itself stay
    // readable by id.
    std::string listed_condition {};
};

}
