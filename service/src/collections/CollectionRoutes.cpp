/*
 * Turns a declarative CollectionSpec into tenant-scoped list, show, create, update and delete
 * routes over one table. Collection builds its SQL text once from the spec. register_collection
 * prepares every statement form on a pooled connection, then declares six routes that all call one
 * shared const Collection. Lists go through an answer cache filed under the caller, the query and
 * the association's write stamp. Creates and updates merge the body with stored values, run the
 * fill hook, check references and uniqueness, then write in a transaction and answer with the row
 * read back.
 */
#include "collections/CollectionRoutes.h"

#include "app/AnswerCache.h"
#include "db/SqlDialect.h"
#include "http/JsonText.h"
#include "http/Paging.h"
#include "money/Decimal.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/FieldValidation.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <regex>
#include <stdexcept>

namespace treplinor::collections {

using http::ApiError;
using http::Json;
using http::Response;
using http::ValidationErrors;
using tenancy::TenantRequest;

namespace {

// Answer for a foreign-key violation caught in write, sent as a conflict.
std::string const IN_USE = "Înregistrarea este folosită în altă parte și nu poate fi ștearsă.";
// Used by write on a unique violation, and by duplicate_message when a field declares no message
// of its own.
std::string const DUPLICATE = "Există deja o înregistrare cu această valoare.";

// Spec names are spliced straight into SQL text, so each must be a letter or underscore followed
// by lowercase letters, digits or underscores: "member_fees" passes, while "Members" or "a.b"
// throw logic_error while the collection is being registered.
void require_identifier(std::string const& name)
{
    static std::regex const IDENTIFIER("^[a-z_][a-z0-9_]*$");
    if (!std::regex_match(name, IDENTIFIER))
        throw std::logic_error("collection identifier is not a plain name: " + name);
}

// The SQL pieces of one declaration, built once when the collection is registered.
class Collection {
public:
    // Names are validated before any SQL is built from them. Columns start with tenant_id and
    // follow the declared field order, and create and update bind their values in that same order.
    Collection(CollectionSpec spec, app::Clock const& clock, db::SqlDialect const& dialect,
        app::WriteGenerations const& writes)
        : m_spec(std::move(spec))
        , m_clock(clock)
        , m_dialect(dialect)
        , m_writes(writes)
    {
        validate_declaration();
        // For the fields name and amount this yields columns "tenant_id, name, amount", marks "?,
        // ?, ?", assignments "name = ?, amount = ?, " and stored "SELECT name, amount".
        std::string columns = "tenant_id";
        std::string marks = "?";
        std::string assignments;
        std::string stored = "SELECT ";
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
            columns += ", " + m_spec.fields[i].name;
            marks += ", ?";
            assignments += m_spec.fields[i].name + " = ?, ";
            stored += (i ? ", " : "") + m_spec.fields[i].name;
        }
        m_insert
            = "INSERT INTO " + m_spec.table + " (" + columns + ", created_at, updated_at) VALUES (" + marks + ", ?, ?)";
        // The trailing ", " left on assignments is closed by updated_at; binding is the fields,
        // then the time, the id and the tenant.
        m_update = "UPDATE " + m_spec.table + " SET " + assignments + "updated_at = ? WHERE id = ? AND tenant_id = ?";
        // Reads only the declared fields in declared order, so stored_values gets a vector indexed
        // like m_spec.fields.
        m_stored = stored + " FROM " + m_spec.table + " WHERE id = ? AND tenant_id = ?";
        // Column layout that append_row reads by position: id at 0, fields from 1, created_at,
        // updated_at, then for each relation its id, label and extras.
        m_select = "SELECT t.id";
        for (auto const& field : m_spec.fields)
            m_select += ", t." + field.name;
        m_select += ", t.created_at, t.updated_at";
        m_from = " FROM " + m_spec.table + " AS t";
        for (std::size_t i = 0; i < m_spec.relations.size(); ++i) {
            auto const& relation = m_spec.relations[i];
            auto const alias = "r" + std::to_string(i);
            m_select.append(", ").append(alias).append(".id, ").append(alias).append(".").append(relation.label_column);
            for (auto const& column : relation.extra_columns)
                m_select.append(", ").append(alias).append(".").append(column);
            // A LEFT JOIN keeps rows whose foreign key is null or points nowhere; the relation
            // columns then come back null. The tenant condition keeps a key from matching another
            // association's row.
            m_from.append(" LEFT JOIN ").append(relation.table).append(" AS ").append(alias).append(" ON ");
            m_from.append(alias).append(".id = t.").append(relation.foreign_key);
            m_from.append(" AND ").append(alias).append(".tenant_id = t.tenant_id");
        }
        for (auto const& field : m_spec.fields)
            m_field_keys.push_back(json_key(field.name));
        for (auto const& relation : m_spec.relations) {
            // keys[0] is the relation's own name and keys[1] its label. append_row uses
            // keys.size() as the number of columns the relation takes.
            std::vector<std::string> keys { json_key(relation.name), json_key(relation.label_column) };
            for (auto const& column : relation.extra_columns)
                keys.push_back(json_key(column));
            m_relation_keys.push_back(std::move(keys));
        }
    }

    CollectionSpec const& spec() const { return m_spec; }

    // Every statement the collection can run, in its widest form, so that a declaration that does not match the
    // schema fails here and not in a user's request.
    void prepare_statements(db::Connection& db) const
    {
        // The fetch statement, with the own-rows form added when that condition is declared.
        std::vector<std::string> statements { m_insert, m_update, m_stored, fetch_sql(false) };
        if (!m_spec.own_rows_condition.empty())
            statements.push_back(fetch_sql(true));
        // Every optional condition is added at once so the widest WHERE is compiled; list_answer
        // adds only the parts a request uses.
        std::string where = " WHERE t.tenant_id = ?";
        if (!m_spec.own_rows_condition.empty())
            where += " AND " + m_spec.own_rows_condition;
        if (!m_spec.deactivate_field.empty())
            where += " AND t." + m_spec.deactivate_field + " = 1";
        if (!m_spec.listed_condition.empty())
            where += " AND (" + m_spec.listed_condition + ")";
        for (auto const& name : m_spec.filters)
            where += " AND t." + name + " = ?";
        for (auto const& name : m_spec.search_fields)
            where += " AND " + m_dialect.folded_contains("t." + name);
        statements.push_back("SELECT COUNT(*) FROM " + m_spec.table + " AS t" + where);
        // Declared sort keys are always found by order_by, so nothing is ever added here.
        ValidationErrors ignored;
        // One statement per sort key in ascending form; the descending form differs only in its
        // direction words.
        for (auto const& key : m_spec.sort_keys)
            statements.push_back(m_select + m_from + where + order_by(key.name, ignored) + m_dialect.page_clause());
        for (auto const& field : m_spec.fields) {
            if (!field.references.empty())
                statements.push_back("SELECT 1 FROM " + field.references + " WHERE id = ? AND tenant_id = ?");
            for (auto const& other : field.unique_with)
                statements.push_back(
                    "SELECT 1 FROM " + m_spec.table + " WHERE " + field.name + " = ? AND " + other + " IS ?");
        }
        for (auto const& sql : statements) {
            try {
                (void)db.prepare(sql);
            } catch (db::DbError const& error) {
                // A prepare failure is rethrown with the route in its message, so a bad
                // declaration stops startup.
                throw std::runtime_error(
                    "Colecția " + m_spec.route + " nu se potrivește cu schema bazei de date: " + error.what());
            }
        }
    }

    // A list reads only the association's stored rows, so its answer stays good until a write reaches the
    // association.
    void list(TenantRequest& call, Response& response) const
    {
        auto const tenant_id = call.tenant.tenant_id;
        auto const key = list_key(call);
        // Taken before reading: a write that lands meanwhile leaves what is stored already stale.
        auto const stamp = m_writes.stamp(tenant_id);
        // The stamp taken above is passed to both the lookup and the store, so each answer is
        // filed under the write generation current before its rows were read.
        if (auto stored = m_answers.find(tenant_id, key, stamp)) {
            response.json_text(200, std::move(*stored));
            return;
        }
        auto answer = list_answer(call);
        m_answers.store(tenant_id, key, stamp, answer);
        response.json_text(200, std::move(answer));
    }

    // WHERE text and params grow in step: each "?" appended is matched by a value pushed at the
    // same point.
    std::string list_answer(TenantRequest& call) const
    {
        auto const own_only = own_rows_only(call);
        auto const page = http::page_request(call.request);
        ValidationErrors errors;
        std::string where = " WHERE t.tenant_id = ?";
        std::vector<db::Value> params { call.tenant.tenant_id };
        // The condition is bound with the caller's user id, so it carries exactly one placeholder.
        // fetch binds it the same way.
        if (own_only) {
            where += " AND " + m_spec.own_rows_condition;
            params.emplace_back(call.user.id);
        }
        // Naming the deactivate field in the query, with any value, even an empty one, drops this
        // filter so inactive rows are listed too.
        if (m_spec.hide_deactivated && !call.request.query_value(m_spec.deactivate_field))
            where += " AND t." + m_spec.deactivate_field + " = 1";
        if (!m_spec.listed_condition.empty())
            where += " AND (" + m_spec.listed_condition + ")";
        // Absent or empty filters are skipped. A value that does not coerce to the field's type
        // adds an error that is thrown below before any query runs.
        for (auto const& name : m_spec.filters) {
            auto text = call.request.query_value(name);
            if (!text || text->empty())
                continue;
            auto value = validation::coerce_field(field(name), Json(*text), errors);
            where += " AND t." + name + " = ?";
            params.push_back(std::move(value));
        }
        // "q" is consulted only when "search" is missing or empty.
        auto search = call.request.query_value("search");
        if (!search || search->empty())
            search = call.request.query_value("q");
        // One pattern is bound per search field, and the matches are ORed. A search is ignored
        // when the collection declares no search fields.
        if (search && !search->empty() && !m_spec.search_fields.empty()) {
            where += " AND (";
            for (std::size_t i = 0; i < m_spec.search_fields.size(); ++i) {
                where += (i ? " OR " : "") + m_dialect.folded_contains("t." + m_spec.search_fields[i]);
                params.emplace_back(m_dialect.folded_contains_pattern(*search));
            }
            where += ")";
        }
        // Filter and sort errors are reported together. A leading '-' asks for descending order,
        // and an unknown key is refused.
        auto const order = order_by(call.request.query_value("sort").value_or(m_spec.default_sort), errors);
        if (!errors.empty())
            throw ApiError::validation(errors);

        // The total uses the same conditions without paging, so it counts every matching row, not
        // just this page.
        auto const total
            = call.db.query_int("SELECT COUNT(*)" + std::string(" FROM ") + m_spec.table + " AS t" + where, params)
                  .value_or(0);
        // The page size and offset follow the filter values, in the order the dialect's page
        // clause binds them.
        auto rows_params = params;
        rows_params.emplace_back(page.per_page);
        rows_params.emplace_back(page.offset());
        auto stmt = call.db.prepare(m_select + m_from + where + order + m_dialect.page_clause());
        stmt.bind_all(rows_params);
        std::string answer;
        // Reserving the previous answer's length plus some slack usually avoids regrowing the
        // string while rows are appended.
        answer.reserve(m_page_size_hint.load(std::memory_order_relaxed) + 256);
        answer += "{\"data\":[";
        std::int64_t count = 0;
        // A comma goes before every row except the first.
        while (stmt.step()) {
            if (count++)
                answer.push_back(',');
            append_row(answer, stmt);
        }
        answer.push_back(']');
        http::append_page_meta(answer, count, page, total);
        // Relaxed ordering is enough: the value is only a size hint, and concurrent lists merely
        // change how much the next one reserves.
        m_page_size_hint.store(answer.size(), std::memory_order_relaxed);
        return answer;
    }

    // What a list answer depends on besides the rows: the caller (their grade decides whether they see only their
    // rows) and the whole query. Lengths keep one value's "&" or "=" from reading as another parameter.
    static std::string list_key(TenantRequest const& call)
    {
        // User 7 with role treasurer, not a platform admin, on /api/v1/x?sort=-name gives "7
        // treasurer - /api/v1/x 4:sort5:-name".
        std::string key = std::to_string(call.user.id) + ' ' + call.tenant.role + ' '
            + (call.user.is_platform_admin ? "admin " : "- ") + call.request.path;
        for (auto const& [name, value] : call.request.query) {
            key.append(" ").append(std::to_string(name.size())).append(":").append(name);
            key.append(std::to_string(value.size())).append(":").append(value);
        }
        return key;
    }

    void show(TenantRequest& call, Response& response) const
    {
        // A caller limited to their own rows gets not_found for anyone else's row, the same as for
        // a missing one.
        respond_with_row(response, 200, fetch(call, row_id(call), own_rows_only(call)));
    }

    void create(TenantRequest& call, Response& response) const
    {
        // Any error from reading the body is collected in body.errors() and thrown by check_row
        // once every field has been checked.
        validation::BodyReader body(call.request);
        refuse_unknown_fields(body);
        std::vector<db::Value> values;
        for (auto const& field : m_spec.fields) {
            // Read-only fields ignore the body and take their declared default, coerced to the
            // field's type.
            values.push_back(field.read_only ? validation::coerce_field(field, field.default_value, body.errors())
                                             : body.read(field));
        }
        // The fill hook, the existence and uniqueness checks and the insert all run inside this
        // transaction. Nothing is kept unless commit is reached.
        db::Transaction transaction(call.db);
        auto const now = app::iso_utc(m_clock.now());
        fill_row(call, values, now, body.errors());
        // Every field counts as sent on create, so id lists are always checked.
        check_row(call, values, std::vector<bool>(m_spec.fields.size(), true), std::nullopt, body.errors());

        // Bound in the order m_insert expects: the tenant, each field, then created_at and
        // updated_at.
        std::vector<db::Value> params { call.tenant.tenant_id };
        params.insert(params.end(), values.begin(), values.end());
        params.emplace_back(now);
        params.emplace_back(now);
        write(call, m_insert, params);
        // Read on the same connection right after the insert, before the commit.
        auto const id = call.db.last_insert_id();
        transaction.commit();
        respond_with_row(response, 201, fetch(call, id, false));
    }

    // PUT and PATCH both land here: fields not sent keep their stored values, so either method
    // updates only what was sent.
    void update(TenantRequest& call, Response& response) const
    {
        auto const id = row_id(call);
        validation::BodyReader body(call.request);
        refuse_unknown_fields(body);
        db::Transaction transaction(call.db);
        // Read inside the transaction; a missing row, or one belonging to another tenant, answers
        // not_found.
        auto values = stored_values(call, id);
        std::vector<bool> sent(m_spec.fields.size(), false);
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
            // Read-only fields keep their stored value even when the body sends one.
            if (body.sent(m_spec.fields[i].name) && !m_spec.fields[i].read_only) {
                values[i] = body.read(m_spec.fields[i]);
                sent[i] = true;
            }
        }
        auto const now = app::iso_utc(m_clock.now());
        fill_row(call, values, now, body.errors());
        // The row's own id is passed so it is not counted as its own duplicate.
        check_row(call, values, sent, id, body.errors());

        // Bound in the order m_update expects: the fields, updated_at, the id, then the tenant.
        auto params = values;
        params.emplace_back(now);
        params.emplace_back(id);
        params.emplace_back(call.tenant.tenant_id);
        write(call, m_update, params);
        transaction.commit();
        respond_with_row(response, 200, fetch(call, id, false));
    }

    void remove(TenantRequest& call, Response& response) const
    {
        auto const id = row_id(call);
        // Without a deactivate field the row is deleted. If other rows reference it, the
        // foreign-key violation becomes the IN_USE conflict in write.
        if (m_spec.deactivate_field.empty()) {
            write(
                call, "DELETE FROM " + m_spec.table + " WHERE id = ? AND tenant_id = ?", { id, call.tenant.tenant_id });
        } else {
            write(call,
                "UPDATE " + m_spec.table + " SET " + m_spec.deactivate_field
                    + " = 0, updated_at = ? WHERE id = ? AND tenant_id = ?",
                { app::iso_utc(m_clock.now()), id, call.tenant.tenant_id });
        }
        // No changed row means the id is missing or belongs to another tenant.
        if (call.db.changes() == 0)
            throw ApiError::not_found();
        response.no_content();
    }

private:
    // Runs before any SQL is built. Every table, column and relation name is checked with
    // require_identifier, and filter, search and deactivate names must also be declared fields.
    void validate_declaration() const
    {
        require_identifier(m_spec.table);
        for (auto const& field : m_spec.fields) {
            require_identifier(field.name);
            for (auto const& other : field.unique_with)
                require_identifier(other);
            // An id list names a table only when it is checked against one, so only then is that
            // name required.
            if (field.type == FieldType::Reference || (field.type == FieldType::IdList && !field.references.empty()))
                require_identifier(field.references);
        }
        for (auto const& relation : m_spec.relations) {
            require_identifier(relation.name);
            require_identifier(relation.foreign_key);
            require_identifier(relation.table);
            require_identifier(relation.label_column);
            for (auto const& column : relation.extra_columns)
                require_identifier(column);
        }
        for (auto const& name : m_spec.filters)
            (void)field(name);
        // remove writes 0 and lists test = 1, so the field has to hold a boolean.
        if (!m_spec.deactivate_field.empty() && field(m_spec.deactivate_field).type != FieldType::Boolean)
            throw std::logic_error("deactivate_field must be a boolean field");
        for (auto const& name : m_spec.search_fields)
            (void)field(name);
    }

    // Linear lookup by name. An unknown name throws logic_error; the names passed at request time
    // come from the spec and were already checked at registration.
    FieldSpec const& field(std::string const& name) const
    {
        auto it = std::ranges::find(m_spec.fields, name, &FieldSpec::name);
        if (it == m_spec.fields.end())
            throw std::logic_error("collection " + m_spec.table + " has no field " + name);
        return *it;
    }

    std::size_t field_index(std::string const& name) const
    {
        // field returns a reference into m_spec.fields, so subtracting the vector's start gives
        // that field's index.
        return static_cast<std::size_t>(&field(name) - m_spec.fields.data());
    }

    // With own rows declared, the router lets every member in; those who may not read the module see only theirs.
    bool own_rows_only(TenantRequest const& call) const
    {
        // With no own-rows condition, every caller the router lets in sees all rows.
        if (m_spec.own_rows_condition.empty())
            return false;
        char const grade = call.grade(m_spec.module);
        // Grades 'R' and 'W' read the whole module; any other grade is limited to the caller's own
        // rows.
        return grade != 'R' && grade != 'W';
    }

    void refuse_unknown_fields(validation::BodyReader& body) const
    {
        if (m_spec.strict_fields)
            body.refuse_unknown(m_spec.fields);
    }

    static std::int64_t row_id(TenantRequest const& call)
    {
        // A missing id, or one that does not parse, answers not_found.
        auto id = call.request.path_id("id");
        if (!id)
            throw ApiError::not_found();
        return *id;
    }

    std::string order_by(std::string const& requested, ValidationErrors& errors) const
    {
        bool const descending = !requested.empty() && requested.front() == '-';
        auto const name = descending ? requested.substr(1) : requested;
        auto it = std::ranges::find(m_spec.sort_keys, name, &SortKey::name);
        // An empty request sorts by id with no error; an unknown name adds an error and still
        // returns the id order.
        if (it == m_spec.sort_keys.end()) {
            if (!name.empty())
                errors.add("sort", "Criteriul de sortare nu este permis.");
            return " ORDER BY t.id";
        }
        auto const direction = descending ? " DESC" : " ASC";
        std::string order = " ORDER BY ";
        // A key may list several comma-separated expressions; each takes the direction.
        std::size_t start = 0;
        // With expression "t.date,t.kind" and "-date": " ORDER BY t.date DESC, t.kind DESC, t.id
        // DESC". The closing t.id keeps pages stable when keys tie.
        while (start <= it->expression.size()) {
            auto end = it->expression.find(',', start);
            if (end == std::string::npos)
                end = it->expression.size();
            order += it->expression.substr(start, end - start) + direction + ", ";
            start = end + 1;
        }
        return order + "t.id" + direction;
    }

    static void append_value(std::string& out, FieldSpec const& field, db::Statement& stmt, int column)
    {
        // Null is written as JSON null whatever the field's type.
        if (stmt.is_null(column)) {
            out += "null";
            return;
        }
        switch (field.type) {
        case FieldType::Boolean:
            out += stmt.int64(column) ? "true" : "false";
            break;
        case FieldType::Integer:
        case FieldType::Reference:
            http::append_json_integer(out, stmt.int64(column));
            break;
        case FieldType::Decimal:
        // Decimal and money are stored as scaled integers and written with the field's number of
        // decimals.
        case FieldType::Money:
            money::append_decimal(out, stmt.int64(column), validation::decimals_of(field));
            break;
        case FieldType::IdList:
            out += stmt.text_view(column);
            break; // stored as JSON text we wrote
        default:
            http::append_json_string(out, stmt.text_view(column));
            break;
        }
    }

    // `,"name":`, written once per collection: a list page writes each key fifty times.
    static std::string json_key(std::string const& name) { return ",\"" + name + "\":"; }

    // Rows are written straight to JSON text: lists are the hot path and a tree per row costs more than the query.
    void append_row(std::string& out, db::Statement& stmt) const
    {
        // Reads columns in the order m_select built them, so a change to either must be made in
        // both.
        out += "{\"id\":";
        http::append_json_integer(out, stmt.int64(0));
        int column = 1;
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
            out += m_field_keys[i];
            append_value(out, m_spec.fields[i], stmt, column++);
        }
        out += ",\"created_at\":";
        http::append_json_string(out, stmt.text_view(column++));
        out += ",\"updated_at\":";
        http::append_json_string(out, stmt.text_view(column++));
        for (std::size_t r = 0; r < m_spec.relations.size(); ++r) {
            auto const& keys = m_relation_keys[r];
            out += keys[0];
            auto const width = static_cast<int>(keys.size());
            // A null relation id writes the whole relation as null. The column still moves on by
            // width, so later relations stay aligned.
            if (stmt.is_null(column)) {
                out += "null";
            } else {
                out += "{\"id\":";
                http::append_json_integer(out, stmt.int64(column));
                out += keys[1];
                http::append_json_string(out, stmt.text_view(column + 1));
                // Extra columns start two after the relation's id column, just past the label.
                // Each is written as a string, or as null when empty.
                for (std::size_t i = 2; i < keys.size(); ++i) {
                    auto const at = column + static_cast<int>(i);
                    out += keys[i];
                    if (stmt.is_null(at))
                        out += "null";
                    else
                        http::append_json_string(out, stmt.text_view(at));
                }
                out += "}";
            }
            column += width;
        }
        out += "}";
    }

    static void respond_with_row(Response& response, int status, std::string const& row)
    {
        response.json_text(status, "{\"data\":" + row + "}");
    }

    std::string fetch_sql(bool own_only) const
    {
        // The id binds first and the tenant second; with own_only, the user id binds third for the
        // condition's placeholder.
        auto sql = m_select + m_from + " WHERE t.id = ? AND t.tenant_id = ?";
        return own_only ? sql + " AND " + m_spec.own_rows_condition : sql;
    }

    std::string fetch(TenantRequest& call, std::int64_t id, bool own_only) const
    {
        std::vector<db::Value> params { id, call.tenant.tenant_id };
        if (own_only)
            params.emplace_back(call.user.id);
        auto stmt = call.db.prepare(fetch_sql(own_only));
        stmt.bind_all(params);
        // Not found covers a missing row, another tenant's row, and a row hidden by the own-rows
        // condition.
        if (!stmt.step())
            throw ApiError::not_found();
        std::string row;
        append_row(row, stmt);
        return row;
    }

    std::vector<db::Value> stored_values(TenantRequest& call, std::int64_t id) const
    {
        auto stmt = call.db.prepare(m_stored);
        stmt.bind_all({ id, call.tenant.tenant_id });
        if (!stmt.step())
            throw ApiError::not_found();
        std::vector<db::Value> values;
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i)
            values.push_back(stmt.value(static_cast<int>(i)));
        return values;
    }

    // Only empty fields are taken from the fill: what the request sent always wins.
    void fill_row(
        TenantRequest& call, std::vector<db::Value>& values, std::string const& now, ValidationErrors& errors) const
    {
        // Without a hook, values are left as read.
        if (!m_spec.fill)
            return;
        // The hook sees every current value as JSON and may set others; a field already holding a
        // value keeps it.
        Json row = Json::object();
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i)
            row[m_spec.fields[i].name] = validation::field_json(m_spec.fields[i], values[i]);
        m_spec.fill(row, errors, call.db, call.tenant.tenant_id, now);
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
            auto const& filled = row[m_spec.fields[i].name];
            // A filled value is coerced like body input, so a badly typed value adds a field error
            // and is not stored.
            if (std::holds_alternative<std::nullptr_t>(values[i]) && !filled.is_null())
                values[i] = validation::coerce_field(m_spec.fields[i], filled, errors);
        }
    }

    // References must point into the same association; unique fields must stay unique there. Id lists are checked
    // only when sent: a stored list may name a row removed since, and an unrelated change must not fail on it.
    void check_row(TenantRequest& call, std::vector<db::Value> const& values, std::vector<bool> const& sent,
        std::optional<std::int64_t> id, ValidationErrors& errors) const
    {
        for (std::size_t i = 0; i < m_spec.fields.size(); ++i) {
            auto const& field = m_spec.fields[i];
            // Fields already refused, or null, are skipped, so one problem gives one message per
            // field.
            if (errors.has(field.name) || std::holds_alternative<std::nullptr_t>(values[i]))
                continue;
            if (field.type == FieldType::Reference
                && !call.db.query_int("SELECT 1 FROM " + field.references + " WHERE id = ? AND tenant_id = ?",
                    { values[i], call.tenant.tenant_id }))
                errors.add(field.name, "Valoarea aleasă nu există.");
            if (field.type == FieldType::IdList && !field.references.empty() && sent[i]
                && !all_ids_exist(call, field.references, std::get<std::string>(values[i])))
                errors.add(field.name, "Unele elemente alese nu există.");
            if (field.unique || !field.unique_with.empty()) {
                // Uniqueness is counted within the tenant, and only over the field together with
                // its unique_with partners.
                std::string sql = "SELECT 1 FROM " + m_spec.table + " WHERE tenant_id = ? AND " + field.name + " = ?";
                std::vector<db::Value> params { call.tenant.tenant_id, values[i] };
                for (auto const& other : field.unique_with) {
                    // "IS" makes null partners compare equal, so two rows with the same value and
                    // a null partner still clash.
                    sql += " AND " + other + " IS ?";
                    // The partner's value is taken after the merge, so on update it is the sent
                    // value when one was sent.
                    params.push_back(values[field_index(other)]);
                }
                if (id) {
                    sql += " AND id <> ?";
                    params.emplace_back(*id);
                }
                if (call.db.query_int(sql, params))
                    errors.add(field.name, duplicate_message(field, values[i]));
            }
        }
        // The spec's own check runs only when every per-field check passed, and it gets the merged
        // row as JSON.
        if (errors.empty() && m_spec.check) {
            Json row = Json::object();
            for (std::size_t i = 0; i < m_spec.fields.size(); ++i)
                row[m_spec.fields[i].name] = validation::field_json(m_spec.fields[i], values[i]);
            m_spec.check(row, errors, call.db, call.tenant.tenant_id);
        }
        if (!errors.empty())
            throw ApiError::validation(errors);
    }

    static bool all_ids_exist(TenantRequest& call, std::string const& table, std::string const& ids_json)
    {
        // With "[4,9]" wanted is 2, and the ids pass when both are found in the tenant's rows. An
        // empty list passes at once.
        auto const wanted = call.db.query_int("SELECT COUNT(*) FROM json_each(?)", { ids_json }).value_or(0);
        if (wanted == 0)
            return true;
        auto const found = call.db
                               .query_int("SELECT COUNT(*) FROM " + table
                                       + " WHERE tenant_id = ? AND id IN (SELECT value FROM json_each(?))",
                                   { call.tenant.tenant_id, ids_json })
                               .value_or(0);
        return found == wanted;
    }

    static std::string duplicate_message(FieldSpec const& field, db::Value const& value)
    {
        if (field.duplicate_message.empty())
            return DUPLICATE;
        auto message = field.duplicate_message;
        // The first "{value}" is replaced, seven characters long. "{value} is taken" with "ABC"
        // gives "ABC is taken"; a non-text value gives an empty string.
        auto const at = message.find("{value}");
        auto const* text = std::get_if<std::string>(&value);
        if (at != std::string::npos)
            message.replace(at, 7, text ? *text : std::string());
        return message;
    }

    static void write(TenantRequest& call, std::string const& sql, std::vector<db::Value> const& params)
    {
        try {
            call.db.prepare(sql).bind_all(params).run();
        } catch (db::DbError const& error) {
            // Constraint violations become conflict answers; any other database error is rethrown
            // unchanged.
            if (error.is_foreign_key_violation())
                throw ApiError::conflict(IN_USE);
            if (error.is_unique_violation())
                throw ApiError::conflict(DUPLICATE);
            throw;
        }
    }

    CollectionSpec m_spec;
    // The clock, dialect and write stamps are held by reference, so the context they came from
    // must outlive every route handler.
    app::Clock const& m_clock;
    db::SqlDialect const& m_dialect;
    app::WriteGenerations const& m_writes;
    // Mutable because list is const and runs on one Collection shared by all requests.
    mutable app::AnswerCache m_answers;
    std::string m_select;
    std::string m_from;
    std::string m_insert;
    std::string m_update;
    std::string m_stored;
    std::vector<std::string> m_field_keys;
    std::vector<std::vector<std::string>> m_relation_keys; // the relation's own key, its label's, its extras'
    mutable std::atomic<std::size_t> m_page_size_hint { 4096 }; // the last list answer's length, to reserve once
};

}

void register_collection(routes::RouteRegistry& registry, app::ServiceContext& context, CollectionSpec spec)
{
    // Declared const: every handler shares this one object, and the lambdas' copies of the pointer
    // keep it alive.
    auto collection
        = std::make_shared<Collection const>(std::move(spec), context.clock, context.dialect, context.writes);
    // Every statement form is compiled on a pooled connection, so a spec that does not match the
    // schema throws here rather than on a request.
    collection->prepare_statements(*context.pool.acquire());
    auto const& declared = collection->spec();
    // Route "/members" gives "/api/v1/members" for lists and creates, and "/api/v1/members/{id}"
    // for one row.
    auto const base = "/api/v1" + declared.route;
    auto const one = base + "/{id}";
    // The own-rows access lets every member in, and own_rows_only then narrows what each caller
    // sees.
    auto const reading = declared.own_rows_condition.empty() ? routes::Access::read() : routes::Access::own_or_read();
    auto declare = [&](std::string method, std::string path, routes::Access access,
                       void (Collection::*action)(TenantRequest&, Response&) const) {
        registry.declare({ std::move(method), std::move(path), declared.module, std::move(access),
            tenancy::TenantHandler([collection, action](TenantRequest& call, Response& response) {
                ((*collection).*action)(call, response);
            }) });
    };
    declare("GET", base, reading, &Collection::list);
    declare("POST", base, routes::Access::write(), &Collection::create);
    declare("GET", one, reading, &Collection::show);
    declare("PUT", one, routes::Access::write(), &Collection::update);
    declare("PATCH", one, routes::Access::write(), &Collection::update);
    declare("DELETE", one, routes::Access::write(), &Collection::remove);
}

}
