/*
 * Registers the distribution module's routes: the month overview, a line preview, and adding,
 * changing and deleting an invoice's lines. Handlers that take a body read it through
 * read_line_body, which collects field errors. Preview runs the engine on a MonthDistributor and
 * stores nothing. Add and change test the new line total against the invoice inside one
 * transaction before writing. Engine InputErrors are rethrown as validation ApiErrors naming the
 * field at fault.
 */
#include "distribution/DistributionRoutes.h"

#include "distribution/DistributionJson.h"
#include "distribution/LineBody.h"
#include "distribution/LineStore.h"
#include "distribution/MonthOverview.h"
#include "invoices/InvoiceStore.h"
#include "money/Scaled.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/PeriodFields.h"
#include "validation/QueryValues.h"

namespace treplinor::distribution {

using http::ApiError;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "repartizare";

FieldSpec const PERIOD_YEAR = validation::period_year_field("period_year");
FieldSpec const PERIOD_MONTH = validation::period_month_field("period_month");
FieldSpec const INVOICE { .name = "provider_invoice_id", .type = FieldType::Reference };

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

invoices::Invoice owned_invoice(TenantRequest& call, std::optional<std::int64_t> id)
{
    // A missing id and an id belonging to another association both end as 404, so the two cases
    // look the same to the caller.
    auto invoice = id ? invoices::find_invoice(call.db, call.tenant.tenant_id, *id) : std::nullopt;
    if (!invoice)
        throw ApiError::not_found();
    return std::move(*invoice);
}

// Keeps the engine's field name, so the client sees the error on the same field as a body
// validation error.
[[noreturn]] void refuse(InputError const& error) { throw ApiError::validation(error.field(), error.what()); }

void overview(TenantRequest& call, Response& response)
{
    auto const [year, month] = validation::query_period(call.request);
    response.json(200, { { "data", month_overview(call.db, call.tenant.tenant_id, year, month) } });
}

void preview(TenantRequest& call, Response& response, meters::ConsumptionSource const& consumption)
{
    BodyReader body(call.request);
    // MayBeGone skips the existence checks on the scope area and apartments; a deleted area then
    // previews as nobody through line_area.
    auto line = read_line_body(body, call.db, call.tenant.tenant_id, AreaCheck::MayBeGone);
    auto const year = body.integer(PERIOD_YEAR);
    auto const month = body.integer(PERIOD_MONTH);
    auto const invoice_id = body.integer(INVOICE);
    body.finish();

    // Naming the invoice applies its own staircases, exclusions and units when it has no lines of its own.
    std::optional<InvoiceArea> area;
    if (invoice_id) {
        auto const invoice = owned_invoice(call, invoice_id);
        // When the invoice already has lines, area stays null and the line's own spec alone
        // decides who shares.
        if (invoice.line_count == 0)
            area = InvoiceArea { invoice.fields.staircase_ids, invoice.fields.excluded_apartment_ids,
                invoice.fields.eligible_units };
    }
    MonthDistributor distributor(
        call.db, call.tenant.tenant_id, static_cast<int>(*year), static_cast<int>(*month), consumption);
    try {
        auto const result = distributor.distribute(line.spec, area ? &*area : nullptr);
        response.json(200, { { "data", distribution_json(result, *line.spec.method) } });
    } catch (InputError const& error) {
        refuse(error);
    }
}

// Lines may not add up to more than the invoice, and a multi-month invoice has none.
void check_line_fits(BodyReader& body, invoices::Invoice const& invoice, std::int64_t others, std::int64_t amount)
{
    // A multi-month invoice is refused outright and returns early, so no overflow message is
    // stacked on top.
    if (invoice.fields.distribution_months > 1) {
        body.errors().add(
            "amount", "Factura e eșalonată pe mai multe luni, deci nu poate avea linii proprii de repartizare.");
        return;
    }
    // Skipped when amount already has an error, because the amount would then read as 0. Example:
    // total 100.00 lei, others 60.00, new 50.00 gives "exceeds by 10.00 lei".
    if (!body.errors().has("amount") && others + amount > invoice.fields.amount_total)
        body.errors().add("amount",
            "Liniile ar depăși totalul facturii cu "
                + money::Money::from_units(others + amount - invoice.fields.amount_total).to_string() + " lei.");
}

void add_line(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // The sum of the lines is checked and written in one transaction, so two additions cannot both fit.
    db::Transaction transaction(call.db);
    // The invoice, with its lines_total, is read inside the transaction, so the sum being checked
    // is the one the insert commits against.
    auto const invoice = owned_invoice(call, call.request.path_id("id"));
    BodyReader body(call.request);
    auto const line = read_line_body(body, call.db, call.tenant.tenant_id, AreaCheck::MustExist);
    check_line_fits(body, invoice, invoice.lines_total, line.spec.amount);
    body.finish();
    auto const id
        = insert_line(call.db, call.tenant.tenant_id, invoice.id, line.spec, line.description, now_text(context));
    transaction.commit();
    // Reread after commit so the answer shows the line as stored.
    response.json(201, { { "data", line_json(*find_line(call.db, call.tenant.tenant_id, id)) } });
}

StoredLine owned_line(TenantRequest& call)
{
    auto const id = call.request.path_id("id");
    auto line = id ? find_line(call.db, call.tenant.tenant_id, *id) : std::nullopt;
    if (!line)
        throw ApiError::not_found();
    return std::move(*line);
}

void change_line(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    db::Transaction transaction(call.db);
    auto const stored = owned_line(call);
    auto const invoice = owned_invoice(call, stored.invoice_id);
    BodyReader body(call.request);
    auto const line = read_line_body(body, call.db, call.tenant.tenant_id, AreaCheck::MustExist);
    check_line_fits(body, invoice, invoice.lines_total - stored.spec.amount, line.spec.amount);
    body.finish();
    update_line(call.db, call.tenant.tenant_id, stored.id, line.spec, line.description, now_text(context));
    transaction.commit();
    response.json(200, { { "data", line_json(*find_line(call.db, call.tenant.tenant_id, stored.id)) } });
}

void delete_line(TenantRequest& call, Response& response)
{
    auto const stored = owned_line(call);
    // The tenant condition repeats the ownership already checked by owned_line.
    call.db.prepare("DELETE FROM distribution_lines WHERE id = ? AND tenant_id = ?")
        .bind_all({ stored.id, call.tenant.tenant_id })
        .run();
    response.json(200, { { "data", { { "id", stored.id } } } });
}

}

void register_distribution_routes(
    routes::RouteRegistry& registry, app::ServiceContext& context, meters::ConsumptionSource const& consumption)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    registry.declare({ "GET", "/api/v1/distribution/overview", MODULE, Access::read(), TenantHandler(overview) });
    // The lambda holds consumption by reference, so the source must outlive the registry. Preview
    // has read access because it writes nothing.
    registry.declare({ "POST", "/api/v1/distribution-lines/preview", MODULE, Access::read(),
        TenantHandler(
            [&consumption](TenantRequest& call, Response& response) { preview(call, response, consumption); }) });
    // Add and change need the service context for the clock that stamps the line.
    registry.declare({ "POST", "/api/v1/provider-invoices/{id}/distribution-lines", MODULE, Access::write(),
        with_context(context, add_line) });
    registry.declare(
        { "PUT", "/api/v1/distribution-lines/{id}", MODULE, Access::write(), with_context(context, change_line) });
    registry.declare(
        { "DELETE", "/api/v1/distribution-lines/{id}", MODULE, Access::write(), TenantHandler(delete_line) });
}

}
