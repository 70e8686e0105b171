/*
 * Maps distribution lines between their table rows, the values bound to writes and the JSON sent
 * to clients. Reads share one SELECT that joins the category for its name and filters by tenant,
 * and read_line decodes its columns by position, so the select list and read_line must change
 * together. Writes build the same ten spec values through spec_values, which insert_line and
 * update_line extend with their own leading or trailing values.
 */
#include "distribution/LineStore.h"

#include "distribution/Areas.h"
#include "http/Http.h"
#include "money/Scaled.h"

namespace treplinor::distribution {

using nlohmann::json;

namespace {

// Ends with the tenant condition so callers can append more AND conditions and an ordering; the
// position of each selected column is the index read_line uses.
constexpr char const* SELECT_LINE
    = "SELECT l.id, l.invoice_id, l.category_id, l.amount, l.scope_type, l.scope_id, l.scope_apartment_ids, "
      "l.method, l.parameter_key, l.utility_type_id, l.manual_amounts, l.description, c.name "
      "FROM distribution_lines AS l JOIN expense_categories AS c ON c.id = l.category_id WHERE l.tenant_id = ?";

StoredLine read_line(db::Statement const& s)
{
    StoredLine line;
    line.id = s.int64(0);
    line.invoice_id = s.int64(1);
    line.spec.category_id = s.int64(2);
    line.spec.amount = s.int64(3);
    line.spec.scope_type = s.text(4);
    if (!s.is_null(5))
        line.spec.scope_id = s.int64(5);
    line.spec.scope_apartment_ids = parse_id_list(s.text(6));
    // An unknown stored method key reads back as per-apartment instead of failing.
    line.spec.method = parse_method(s.text(7)).value_or(Method::PerApartment);
    if (!s.is_null(8))
        line.spec.parameter = parameters::parse_parameter_key(s.text(8));
    if (!s.is_null(9))
        line.spec.utility_type_id = s.int64(9);
    // Parsing without exceptions yields a discarded value for malformed text, so a broken
    // manual_amounts column gives an empty map; keys that are not positive ids and values that are
    // not integers are skipped one by one.
    auto const manual = json::parse(s.text(10), nullptr, false);
    if (manual.is_object())
        for (auto const& [id, bani] : manual.items())
            if (auto const apartment = http::parse_id(id); apartment && bani.is_number_integer())
                line.spec.manual_amounts[*apartment] = bani.get<std::int64_t>();
    if (!s.is_null(11))
        line.description = s.text(11);
    line.category_name = s.text(12);
    return line;
}

// Returns ten values in the column order shared by the INSERT and UPDATE statements. A scope id is
// stored only when scope_needs_id accepts the scope type, the apartment list only for the
// "apartments" scope, and an absent method is written as the per-apartment key.
std::vector<db::Value> spec_values(LineSpec const& spec, std::optional<std::string> const& description)
{
    json manual = json::object();
    for (auto const& [id, bani] : spec.manual_amounts)
        manual[std::to_string(id)] = bani;
    return { spec.category_id, spec.amount, spec.scope_type,
        spec.scope_id && scope_needs_id(spec.scope_type) ? db::Value(*spec.scope_id) : db::Value(nullptr),
        id_list_text(spec.scope_type == "apartments" ? spec.scope_apartment_ids : std::vector<std::int64_t> {}),
        std::string(method_key(spec.method.value_or(Method::PerApartment))),
        spec.parameter ? db::Value(std::string(parameters::info_of(*spec.parameter).name)) : db::Value(nullptr),
        spec.utility_type_id ? db::Value(*spec.utility_type_id) : db::Value(nullptr), manual.dump(),
        description ? db::Value(*description) : db::Value(nullptr) };
}

}

std::optional<StoredLine> find_line(db::Connection& db, std::int64_t tenant_id, std::int64_t id)
{
    // The tenant condition keeps a line of another association out of reach: its id gives nullopt
    // like an unknown one.
    auto stmt = db.prepare(std::string(SELECT_LINE) + " AND l.id = ?");
    stmt.bind_all({ tenant_id, id });
    if (!stmt.step())
        return std::nullopt;
    return read_line(stmt);
}

std::map<std::int64_t, std::vector<StoredLine>> lines_of(
    db::Connection& db, std::int64_t tenant_id, std::vector<std::int64_t> const& invoice_ids)
{
    std::map<std::int64_t, std::vector<StoredLine>> lines;
    // With no invoice ids the query is skipped and the map is empty; invoices without lines never
    // get an entry.
    if (invoice_ids.empty())
        return lines;
    auto stmt
        = db.prepare(std::string(SELECT_LINE) + " AND l.invoice_id IN (SELECT value FROM json_each(?)) ORDER BY l.id");
    stmt.bind_all({ tenant_id, id_list_text(invoice_ids) });
    while (stmt.step()) {
        auto line = read_line(stmt);
        lines[line.invoice_id].push_back(std::move(line));
    }
    return lines;
}

std::int64_t insert_line(db::Connection& db, std::int64_t tenant_id, std::int64_t invoice_id, LineSpec const& spec,
    std::optional<std::string> const& description, std::string const& now)
{
    auto values = spec_values(spec, description);
    // Tenant and invoice go before the spec values and the timestamp twice after, for created_at
    // and updated_at, matching the fourteen placeholders.
    values.insert(values.begin(), { tenant_id, invoice_id });
    values.emplace_back(now);
    values.emplace_back(now);
    db.prepare("INSERT INTO distribution_lines (tenant_id, invoice_id, category_id, amount, scope_type, scope_id, "
               "scope_apartment_ids, method, parameter_key, utility_type_id, manual_amounts, description, created_at, "
               "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(values)
        .run();
    return db.last_insert_id();
}

void update_line(db::Connection& db, std::int64_t tenant_id, std::int64_t id, LineSpec const& spec,
    std::optional<std::string> const& description, std::string const& now)
{
    auto values = spec_values(spec, description);
    values.emplace_back(now);
    // After the spec values come updated_at, then the id and tenant of the WHERE clause; a line of
    // another tenant matches no row and stays unchanged.
    values.emplace_back(id);
    values.emplace_back(tenant_id);
    db.prepare("UPDATE distribution_lines SET category_id = ?, amount = ?, scope_type = ?, scope_id = ?, "
               "scope_apartment_ids = ?, method = ?, parameter_key = ?, utility_type_id = ?, manual_amounts = ?, "
               "description = ?, updated_at = ? WHERE id = ? AND tenant_id = ?")
        .bind_all(values)
        .run();
}

json line_json(StoredLine const& line)
{
    auto const& spec = line.spec;
    json manual = json::object();
    // JSON object keys are strings, so apartment ids become text keys, and each bani amount goes
    // out through Money like the line amount.
    for (auto const& [id, bani] : spec.manual_amounts)
        manual[std::to_string(id)] = money::Money::from_units(bani).to_json();
    return {
        { "id", line.id },
        { "invoice_id", line.invoice_id },
        { "category_id", spec.category_id },
        { "category_name", line.category_name },
        { "amount", money::Money::from_units(spec.amount).to_json() },
        { "scope_type", spec.scope_type },
        { "scope_id", spec.scope_id ? json(*spec.scope_id) : json(nullptr) },
        { "scope_apartment_ids", spec.scope_apartment_ids },
        { "method", std::string(method_key(spec.method.value_or(Method::PerApartment))) },
        { "parameter_key",
            spec.parameter ? json(std::string(parameters::info_of(*spec.parameter).name)) : json(nullptr) },
        { "utility_type_id", spec.utility_type_id ? json(*spec.utility_type_id) : json(nullptr) },
        { "manual_amounts", manual },
        { "description", line.description ? json(*line.description) : json(nullptr) },
    };
}

}
