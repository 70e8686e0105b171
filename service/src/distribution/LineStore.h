/*
 * Declares the storage of distribution lines: lookup of one line or of the lines of several
 * invoices, insert and update from a LineSpec, and the JSON form of a stored line, each scoped to
 * one tenant.
 */
#pragma once

#include "db/Connection.h"
#include "distribution/MonthDistributor.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::distribution {

// A line as read back: its spec plus the row id, the invoice it belongs to, and the name of its
// category joined from expense_categories.
struct StoredLine {
    std::int64_t id = 0;
    std::int64_t invoice_id = 0;
    LineSpec spec;
    std::optional<std::string> description;
    std::string category_name;
};

std::optional<StoredLine> find_line(db::Connection& db, std::int64_t tenant_id, std::int64_t id);
// Lines of the invoices, by invoice id, in the order they were added.
std::map<std::int64_t, std::vector<StoredLine>> lines_of(
    db::Connection& db, std::int64_t tenant_id, std::vector<std::int64_t> const& invoice_ids);

std::int64_t insert_line(db::Connection& db, std::int64_t tenant_id, std::int64_t invoice_id, LineSpec const& spec,
    std::optional<std::string> const& description, std::string const& now);
void update_line(db::Connection& db, std::int64_t tenant_id, std::int64_t id, LineSpec const& spec,
    std::optional<std::string> const& description, std::string const& now);

nlohmann::json line_json(StoredLine const& line);

}
