/*
 * Serves each official PDF of a month over GET. The DOCUMENTS table gives every document its path,
 * file-name slug and renderer, and register_printing_routes declares one route per entry.
 * document_pdf then validates the query, loads the month's sheet and returns the rendered file as
 * an attachment.
 */
#include "printing/PrintingRoutes.h"

#include "http/ApiError.h"
#include "printing/OfficialDocuments.h"
#include "tenancy/TenantContext.h"
#include "validation/QueryValues.h"

#include <array>

namespace treplinor::printing {

using http::ApiError;
using http::Response;
using tenancy::TenantRequest;

namespace {

constexpr char const* BILLS_MODULE = "facturi";

struct OfficialDocument {
    char const* path_name;
    char const* slug; // of the file name
    std::string (*render)(MonthSheet const&, PrintVariant);
};

// Static storage: each route's handler captures a reference to its entry, and that reference stays
// valid after registration returns.
constexpr std::array<OfficialDocument, 3> DOCUMENTS { {
    { "cheltuieli", "cheltuieli", expense_list_pdf },
    { "centralizator", "centralizator", month_summary_pdf },
    { "baza-calcul", "baza_calcul", calculation_basis_pdf },
} };

void document_pdf(TenantRequest& call, Response& response, OfficialDocument const& document)
{
    // Year, month and draft are checked together, so one validation error lists every bad field.
    // draft is limited to 0 or 1; when omitted, the document is not a draft.
    http::ValidationErrors errors;
    auto const year = validation::query_year(call.request, errors);
    auto const month = validation::query_month(call.request, errors);
    auto const draft = validation::query_integer(call.request, "draft", 0, 1, "Alege varianta: 1 sau 0.", errors);
    if (!year)
        errors.add("year", "Alege anul.");
    if (!month)
        errors.add("month", "Alege luna.");
    if (!errors.empty())
        throw ApiError::validation(errors);
    auto const sheet
        = load_month_sheet(call.db, call.tenant.tenant_id, static_cast<int>(*year), static_cast<int>(*month));
    // A month without bills gives a not-found error rather than an empty document.
    if (!sheet)
        throw ApiError::not_found();
    PrintVariant const variant { .draft = draft.value_or(0) == 1 };
    response.status = 200;
    response.content_type = "application/pdf";
    response.body = document.render(*sheet, variant);
    // The month is not zero-padded: the draft summary of March is named
    // centralizator_<year>_3_draft.pdf.
    auto const file_name = std::string(document.slug) + "_" + std::to_string(*year) + "_" + std::to_string(*month)
        + (variant.draft ? "_draft" : "") + ".pdf";
    response.set_header("Content-Disposition", "attachment; filename=\"" + file_name + "\"");
}

}

void register_printing_routes(routes::RouteRegistry& registry, app::ServiceContext&)
{
    using routes::Access;
    for (auto const& document : DOCUMENTS) {
        registry.declare({ "GET", std::string("/api/v1/bills/") + document.path_name + "-pdf", BILLS_MODULE,
            Access::read(), tenancy::TenantHandler([&document](TenantRequest& call, Response& response) {
                document_pdf(call, response, document);
            }) });
    }
}

}
