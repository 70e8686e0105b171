/*
 * Implements SqlDialect for SQLite as one static instance: accent-insensitive search through the
 * registered fold() function, ON CONFLICT upserts built from column lists, and LIMIT/OFFSET
 * paging.
 */
#include "db/SqlDialect.h"

#include "db/TextFold.h"

namespace treplinor::db {

namespace {

// Appends suffix after every name and separator between them: {"a","b"} with ", " gives "a, b".
std::string joined(std::vector<std::string> const& names, std::string_view separator, std::string_view suffix = {})
{
    std::string out;
    for (auto const& name : names) {
        if (!out.empty())
            out += separator;
        out += name;
        out += suffix;
    }
    return out;
}

// fold() is registered on every connection (see TextFold).
class SqliteDialect final : public SqlDialect {
public:
    std::string folded_contains(std::string_view expression) const override
    {
        return "fold(" + std::string(expression) + ") LIKE ? ESCAPE '\\'";
    }

    std::string folded_contains_pattern(std::string_view term) const override
    {
        std::string escaped;
        // Folding runs before escaping, so the term matches fold() on the column; %, _ and
        // backslash each get a backslash, matching the ESCAPE clause, and the result is wrapped in
        // % on both sides.
        for (char c : fold_text(term)) {
            if (c == '%' || c == '_' || c == '\\')
                escaped.push_back('\\');
            escaped.push_back(c);
        }
        return "%" + escaped + "%";
    }

    std::string upsert(std::string_view table, std::vector<std::string> const& columns,
        std::vector<std::string> const& key_columns, std::vector<std::string> const& update_columns) const override
    {
        std::string marks;
        // One placeholder per column, bound in columns order. With no update columns the conflict
        // does nothing; otherwise each listed column takes the incoming row's value through
        // excluded.
        for (std::size_t i = 0; i < columns.size(); ++i)
            marks += i ? ", ?" : "?";
        std::string assignments;
        for (auto const& column : update_columns)
            assignments.append(assignments.empty() ? "" : ", ").append(column).append(" = excluded.").append(column);
        return "INSERT INTO " + std::string(table) + " (" + joined(columns, ", ") + ") VALUES (" + marks
            + ") ON CONFLICT (" + joined(key_columns, ", ") + ") DO "
            + (assignments.empty() ? "NOTHING" : "UPDATE SET " + assignments);
    }

    std::string page_clause() const override { return " LIMIT ? OFFSET ?"; }
};

}

SqlDialect const& sqlite_dialect()
{
    static SqliteDialect const DIALECT;
    return DIALECT;
}

}
