#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace treplinor::db {

// The SQL that differs between database engines, so that collection declarations and the engine that reads them
// stay the same on another one. Every name given here is a plain identifier of ours, never request text.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // A condition true when the expression, lower-cased and without diacritics, contains the bound pattern.
    virtual std::string folded_contains(std::string_view expression) const = 0;
    // The value to bind for folded_contains: the search term folded the same way, wildcards escaped.
    virtual std::string folded_contains_pattern(std::string_view term) const = 0;

    // An insert that updates `update_columns` instead when a row with the same `key_columns` exists.
    virtual std::string upsert(std::string_view table, std::vector<std::string> const& columns,
        std::vector<std::string> const& key_columns, std::vector<std::string> const& update_columns) const = 0;

    // The tail of a paged select; binds the page size, then the number of rows skipped.
    virtual std::string page_clause() const = 0;
};

// The local service's engine.
SqlDialect const& sqlite_dialect();

}
