/*
 * HTTP handlers for provider invoices, plus the providers collection. Every handler works within
 * the calling tenant, and every lookup is filtered by its id. Writes run inside a db::Transaction
 * that is committed only after every step succeeds. Create and update validate through
 * read_invoice_body; create then checks for similar invoices and inserts either a single record or
 * a group of split records linked by split_of_id. Each answer re-reads the stored invoice, so the
 * client gets the values as saved.
 */
#include "invoices/InvoiceRoutes.h"

#include "collections/CollectionRoutes.h"
#include "distribution/Areas.h"
#include "distribution/DistributionJson.h"
#include "distribution/MonthDistributor.h"
#include "http/Paging.h"
#include "invoices/InvoiceBody.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/QueryValues.h"

#include <algorithm>

namespace treplinor::invoices {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "facturi-furnizori";

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

// An absent id, an unknown id and an id owned by another tenant all give the same 404.
Invoice owned_invoice(TenantRequest& call, std::optional<std::int64_t> id)
{
    auto invoice = id ? find_invoice(call.db, call.tenant.tenant_id, *id) : std::nullopt;
    if (!invoice)
        throw ApiError::not_found();
    return std::move(*invoice);
}

// Dereferences the lookup directly, so it is called only with ids just stored or just checked.
// Today's date is the first ten characters of the clock's ISO UTC text.
Json answer(TenantRequest& call, std::int64_t id, app::ServiceContext const& context)
{
    return invoice_json(*find_invoice(call.db, call.tenant.tenant_id, id),
        staircase_labels(call.db, call.tenant.tenant_id), now_text(context).substr(0, 10));
}

void list(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    http::ValidationErrors errors;
    auto const& request = call.request;
    InvoiceFilter filter;
    if (auto const year = validation::query_year(request, errors))
        filter.year = static_cast<int>(*year);
    if (auto const month = validation::query_month(request, errors))
        filter.month = static_cast<int>(*month);
    filter.provider_id
        = validation::query_integer(request, "provider_id", 1, INT64_MAX, "Furnizorul nu este valid.", errors);
    filter.expense_category_id
        = validation::query_integer(request, "expense_category_id", 1, INT64_MAX, "Categoria nu este validă.", errors);
    if (auto const status = request.query_value("status"); status && !status->empty())
        filter.status = *status;
    // The 0 or 1 parameter becomes a boolean filter; any other value is a validation error.
    if (auto const paid
        = validation::query_integer(request, "paid", 0, 1, "Alege 0 (neplătite) sau 1 (plătite).", errors))
        filter.paid = *paid == 1;
    // All query errors are gathered before throwing, so one answer names every bad parameter.
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const page = http::page_request(request);
    auto const invoices = list_invoices(call.db, call.tenant.tenant_id, filter);
    auto const labels = staircase_labels(call.db, call.tenant.tenant_id);
    auto const today = now_text(context).substr(0, 10);
    Json rows = Json::array();
    // Paging is done in memory over the full filtered list. A page past the end leaves rows empty,
    // and the total is still reported.
    auto const end = std::min<std::int64_t>(page.offset() + page.per_page, static_cast<std::int64_t>(invoices.size()));
    for (auto i = page.offset(); i < end; ++i)
        rows.push_back(invoice_json(invoices[static_cast<std::size_t>(i)], labels, today));
    response.json_text(200,
        http::paged_answer(
            rows.dump(), static_cast<std::int64_t>(rows.size()), page, static_cast<std::int64_t>(invoices.size())));
}

void show(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    auto const invoice = owned_invoice(call, call.request.path_id("id"));
    response.json(200, { { "data", answer(call, invoice.id, context) } });
}

// Same supplier and either the same number, or the same amount and issue date.
Json similar_invoices(db::Connection& db, std::int64_t tenant_id, std::int64_t provider_id, std::string const& number,
    std::optional<std::int64_t> amount, std::optional<std::string> const& issue_date, std::int64_t exclude_id)
{
    // The fourth column is true when the normalised numbers are equal, which marks a match as
    // "exact" rather than "amount_date". The subquery finds the split group of the excluded
    // invoice so that its siblings are left out. With no matching row, the subquery yields NULL
    // and COALESCE turns it into 0. At most the ten newest matches are returned, by issue date.
    auto stmt = db.prepare(
        "SELECT invoice_number, amount_total, issue_date, REPLACE(LOWER(invoice_number), ' ', '') = ? "
        "FROM provider_invoices WHERE tenant_id = ? AND provider_id = ? AND status <> 'cancelled' AND id <> ? "
        "AND COALESCE(split_of_id, id) <> COALESCE((SELECT COALESCE(split_of_id, id) FROM provider_invoices WHERE id = "
        "?), 0) "
        "AND (REPLACE(LOWER(invoice_number), ' ', '') = ? OR (amount_total = ? AND issue_date = ?)) "
        "ORDER BY issue_date DESC LIMIT 10");
    auto const comparable = comparable_number(number);
    // Bound in placeholder order: number, tenant, provider, the excluded id twice, number again,
    // then amount and date. A null amount or date never equals anything in SQL, so only the number
    // can match then.
    stmt.bind_all({ comparable, tenant_id, provider_id, exclude_id, exclude_id, comparable,
        amount ? db::Value(*amount) : db::Value(nullptr), issue_date ? db::Value(*issue_date) : db::Value(nullptr) });
    Json duplicates = Json::array();
    while (stmt.step())
        duplicates.push_back(
            { { "invoice_number", stmt.text(0) }, { "amount_total", money::Money::from_units(stmt.int64(1)).to_json() },
                { "issue_date", stmt.text(2) }, { "match", stmt.int64(3) != 0 ? "exact" : "amount_date" } });
    return duplicates;
}

// Lets the client warn about a possible duplicate while the invoice is typed. The amount is parsed
// as money into units before the query.
void check_duplicate(TenantRequest& call, Response& response)
{
    http::ValidationErrors errors;
    auto const& request = call.request;
    auto const provider
        = validation::query_integer(request, "provider_id", 1, INT64_MAX, "Furnizorul nu este valid.", errors);
    auto const exclude
        = validation::query_integer(request, "exclude_id", 1, INT64_MAX, "Factura nu este validă.", errors);
    std::optional<std::int64_t> amount;
    if (auto const text = request.query_value("amount_total"); text && !text->empty()) {
        if (auto const parsed = money::Money::parse(*text))
            amount = parsed->units();
        else
            errors.add("amount_total", "Suma are cel mult două zecimale.");
    }
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const number = request.query_value("invoice_number").value_or("");
    Json duplicates = Json::array();
    // Without a provider and a number there is nothing to compare, so the answer is an empty list.
    if (provider && !number.empty())
        duplicates = similar_invoices(call.db, call.tenant.tenant_id, *provider, number, amount,
            request.query_value("issue_date"), exclude.value_or(0));
    response.json(200, { { "data", { { "duplicates", duplicates } } } });
}

void create(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // Validation, the duplicate check and every insert share one transaction.
    db::Transaction transaction(call.db);
    auto const body = read_invoice_body(call.request, call.db, call.tenant.tenant_id, nullptr);
    auto const& f = body.fields;
    // This check is wider than the exact-number rule in read_invoice_body: it also catches
    // invoices with the same amount and issue date. force_duplicate lets the client confirm and
    // save anyway.
    if (!body.force_duplicate) {
        auto duplicates = similar_invoices(
            call.db, call.tenant.tenant_id, f.provider_id, f.invoice_number, f.amount_total, f.issue_date, 0);
        if (!duplicates.empty()) {
            // The 409 returns before commit, so nothing is saved.
            response.json(409,
                { { "message", "Există deja o factură asemănătoare la acest furnizor." },
                    { "data", { { "duplicates", duplicates } } } });
            return;
        }
    }
    auto const now = now_text(context);
    if (body.splits.empty()) {
        auto const id = insert_invoice(call.db, call.tenant.tenant_id, f, now);
        transaction.commit();
        response.json(201, { { "data", answer(call, id, context) } });
        return;
    }
    auto const amounts = split_amounts(f.amount_total, body.splits);
    // What was paid is spread like the total, so each record's rest is its share of the invoice's rest.
    auto const paid = split_amounts(f.amount_paid, body.splits);
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < body.splits.size(); ++i) {
        auto const& part = body.splits[i];
        auto record = f;
        record.amount_total = amounts[i];
        record.amount_paid = paid[i];
        // A line's category replaces the invoice's, while its exclusions are added to the
        // invoice-wide ones.
        record.expense_category_id = part.expense_category_id.value_or(f.expense_category_id);
        record.split_label = part.label;
        record.excluded_apartment_ids.insert(record.excluded_apartment_ids.end(), part.excluded_apartment_ids.begin(),
            part.excluded_apartment_ids.end());
        // Every record after the first points at the first record's id, the only one known at that
        // point.
        if (!ids.empty())
            record.split_of_id = ids.front();
        ids.push_back(insert_invoice(call.db, call.tenant.tenant_id, record, now));
    }
    // The first record is then pointed at itself, so every sibling has the same split_of_id and
    // COALESCE(split_of_id, id) groups them.
    call.db.prepare("UPDATE provider_invoices SET split_of_id = ? WHERE id = ?")
        .bind_all({ ids.front(), ids.front() })
        .run();
    transaction.commit();
    Json records = Json::array();
    for (auto const id : ids)
        records.push_back(answer(call, id, context));
    response.json(201, { { "data", records } });
}

void update(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const existing = owned_invoice(call, call.request.path_id("id"));
    // The stored invoice is passed so that unsent fields keep their values and the line-count
    // rules apply.
    auto const body = read_invoice_body(call.request, call.db, call.tenant.tenant_id, &existing);
    update_invoice(call.db, call.tenant.tenant_id, existing.id, body.fields, now_text(context));
    transaction.commit();
    response.json(200, { { "data", answer(call, existing.id, context) } });
}

void remove(TenantRequest& call, Response& response)
{
    db::Transaction transaction(call.db);
    auto const existing = owned_invoice(call, call.request.path_id("id"));
    // An invoice with distribution lines cannot be deleted; the lines must be removed first.
    if (existing.line_count > 0)
        throw ApiError::conflict(
            "Factura are linii de repartizare. Șterge-le din Repartizare, apoi poți șterge factura.");
    // Clears the link of every record pointing at this one, including its own self-link, before
    // the delete. Each remaining sibling then forms its own group.
    call.db.prepare("UPDATE provider_invoices SET split_of_id = NULL WHERE split_of_id = ? AND tenant_id = ?")
        .bind_all({ existing.id, call.tenant.tenant_id })
        .run();
    call.db.prepare("DELETE FROM provider_invoices WHERE id = ? AND tenant_id = ?")
        .bind_all({ existing.id, call.tenant.tenant_id })
        .run();
    transaction.commit();
    response.json(200, { { "data", { { "id", existing.id } } } });
}

FieldSpec const SIM_CATEGORY { .name = "expense_category_id",
    .type = FieldType::Reference,
    .required = true,
    .required_message = "Categoria de cheltuieli este obligatorie." };
// Unlike the saved invoice total, a simulated amount may be negative.
FieldSpec const SIM_AMOUNT { .name = "amount_total",
    .type = FieldType::Money,
    .required = true,
    .min = "-99999999.99",
    .max = "99999999.99",
    .required_message = "Suma totală este obligatorie.",
    .invalid_message = "Suma are cel mult două zecimale." };
FieldSpec const SIM_STAIRCASES { .name = "staircase_ids", .type = FieldType::IdList };
FieldSpec const SIM_EXCLUDED { .name = "excluded_apartment_ids", .type = FieldType::IdList };
FieldSpec const SIM_ELIGIBLE { .name = "eligible_units",
    .type = FieldType::Integer,
    .min = 1,
    .max = 1000000,
    .invalid_message = "Numărul de unități trebuie să fie un întreg de cel puțin 1." };
FieldSpec const SIM_YEAR { .name = "year",
    .type = FieldType::Integer,
    .min = 2000,
    .max = 2100,
    .invalid_message = "Anul de consum nu este valid." };
FieldSpec const SIM_MONTH { .name = "month",
    .type = FieldType::Integer,
    .min = 1,
    .max = 12,
    .invalid_message = "Luna de consum este între 1 și 12." };

// A missing or non-text value gives an empty list.
std::vector<std::int64_t> ids_of(db::Value const& value)
{
    auto const* text = std::get_if<std::string>(&value);
    return text ? distribution::parse_id_list(*text) : std::vector<std::int64_t> {};
}

// What each apartment would pay of an invoice being entered: its column's method over its own area.
void simulate(TenantRequest& call, Response& response, app::ServiceContext const& context,
    meters::ConsumptionSource const& consumption)
{
    BodyReader body(call.request);
    auto const category = body.integer(SIM_CATEGORY);
    auto const amount = body.integer(SIM_AMOUNT);
    distribution::InvoiceArea area { ids_of(body.read(SIM_STAIRCASES)), ids_of(body.read(SIM_EXCLUDED)),
        body.integer(SIM_ELIGIBLE) };
    auto const year = body.integer(SIM_YEAR);
    auto const month = body.integer(SIM_MONTH);
    auto& errors = body.errors();
    if (category && !distribution::all_owned(call.db, "expense_categories", call.tenant.tenant_id, { *category }))
        errors.add("expense_category_id", "Categoria aleasă nu există.");
    if (!distribution::all_owned(call.db, "staircases", call.tenant.tenant_id, area.staircase_ids))
        errors.add("staircase_ids", "Scările alese nu sunt ale asociației.");
    if (!distribution::all_owned(call.db, "apartments", call.tenant.tenant_id, area.excluded_apartment_ids))
        errors.add("excluded_apartment_ids", "Apartamentele alese nu sunt ale asociației.");
    body.finish();

    // Without a period the simulation reads the values of the current month.
    auto const today = now_text(context);
    // Characters 0 to 3 and 5 to 6 of the ISO UTC text are the current year and month.
    int const period_year = year ? static_cast<int>(*year) : std::stoi(today.substr(0, 4));
    int const period_month = month ? static_cast<int>(*month) : std::stoi(today.substr(5, 2));
    distribution::MonthDistributor distributor(call.db, call.tenant.tenant_id, period_year, period_month, consumption);
    try {
        auto const column = distribution::find_column(call.db, call.tenant.tenant_id, *category);
        auto const result = distributor.distribute({ .category_id = *category, .amount = *amount }, &area);
        response.json(200, { { "data", distribution::distribution_json(result, column->method) } });
    } catch (distribution::InputError const& error) {
        // A distribution InputError becomes a 422 on the field it names.
        throw ApiError::validation(error.field(), error.what());
    }
}

// Providers are a plain collection. Their names are unique per tenant, they are listed by folded
// name, and they are deactivated through is_active rather than deleted.
collections::CollectionSpec providers()
{
    return {
        .route = "/providers",
        .table = "providers",
        .module = MODULE,
        .fields = {
            { .name = "name", .required = true, .max_length = 255, .unique = true,
                .duplicate_message = "Există deja furnizorul „{value}”." },
            { .name = "fiscal_code", .max_length = 20 },
            { .name = "iban", .max_length = 34 },
            { .name = "bank_name", .max_length = 100 },
            { .name = "is_active", .type = FieldType::Boolean, .default_value = true },
        },
        .filters = { "is_active" },
        .search_fields = { "name", "fiscal_code" },
        .sort_keys = { { "name", "fold(t.name)" } },
        .default_sort = "name",
        .relations = {},
        .own_rows_condition = {},
        .check = {},
        // Invoices keep pointing at a supplier the association stopped using.
        .deactivate_field = "is_active",
        .hide_deactivated = false,
        .strict_fields = true,
    };
}

}

void register_invoice_routes(
    routes::RouteRegistry& registry, app::ServiceContext& context, meters::ConsumptionSource const& consumption)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // The lambda below captures context and consumption by reference, so both must outlive the
    // registry.
    collections::register_collection(registry, context, providers());
    // The fixed paths come before "{id}", which would take them otherwise.
    registry.declare(
        { "GET", "/api/v1/provider-invoices/check-duplicate", MODULE, Access::read(), TenantHandler(check_duplicate) });
    registry.declare({ "POST", "/api/v1/provider-invoices/simulate-distribution", MODULE, Access::read(),
        TenantHandler([&context, &consumption](TenantRequest& call, Response& response) {
            simulate(call, response, context, consumption);
        }) });
    registry.declare({ "GET", "/api/v1/provider-invoices", MODULE, Access::read(), with_context(context, list) });
    registry.declare({ "POST", "/api/v1/provider-invoices", MODULE, Access::write(), with_context(context, create) });
    registry.declare({ "GET", "/api/v1/provider-invoices/{id}", MODULE, Access::read(), with_context(context, show) });
    registry.declare(
        { "PUT", "/api/v1/provider-invoices/{id}", MODULE, Access::write(), with_context(context, update) });
    registry.declare({ "DELETE", "/api/v1/provider-invoices/{id}", MODULE, Access::write(), TenantHandler(remove) });
}

}
