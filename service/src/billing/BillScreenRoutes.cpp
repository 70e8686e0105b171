#include "billing/BillScreenRoutes.h"

#include "http/ApiError.h"
#include "http/Paging.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/PeriodFields.h"
#include "validation/QueryValues.h"

#include <set>

namespace treplinor::billing {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;

namespace {

constexpr char const* BILLS_MODULE = "facturi";
constexpr char const* PERIODS_MODULE = "perioade-contabile";
constexpr char const* EMPLOYEES_MODULE = "angajati";

// No card processor is configured for a local association.
void online_available(TenantRequest&, Response& response)
{
    response.json(200, { { "data", { { "online_payments_available", false } } } });
}

// A whole association's slips ask at once; far more than any association has apartments is a wrong request.
constexpr std::size_t MAX_PAY_LINK_APARTMENTS = 5000;

validation::FieldSpec const PAY_LINK_APARTMENTS { .name = "apartment_ids",
    .type = validation::FieldType::IdList,
    .required = true,
    .required_message = "Alege cel puțin un apartament." };
validation::FieldSpec const PAY_LINK_YEAR = validation::period_year_field("year");
validation::FieldSpec const PAY_LINK_MONTH = validation::period_month_field("month");

// Payment links printed on the slips. Without a card processor there is no link to give, so after the body and
// the apartments are checked the answer maps no apartment.
void pay_links(TenantRequest& call, Response& response)
{
    validation::BodyReader body(call.request);
    auto const ids = body.read(PAY_LINK_APARTMENTS);
    body.integer(PAY_LINK_YEAR);
    body.integer(PAY_LINK_MONTH);
    auto const* ids_json = std::get_if<std::string>(&ids);
    auto const wanted = ids_json ? Json::parse(*ids_json).size() : 0;
    if (wanted > MAX_PAY_LINK_APARTMENTS)
        body.errors().add("apartment_ids",
            "Se pot cere cel mult " + std::to_string(MAX_PAY_LINK_APARTMENTS) + " de apartamente odată.");
    body.finish();
    auto const ids_text = ids_json ? *ids_json : std::string("[]");
    // Another association's apartment is as unknown here as one that does not exist.
    auto const known = call.db
                           .query_int("SELECT COUNT(*) FROM apartments WHERE tenant_id = ? "
                                      "AND id IN (SELECT value FROM json_each(?))",
                               { call.tenant.tenant_id, ids_text })
                           .value_or(0);
    if (static_cast<std::size_t>(known) != wanted)
        throw ApiError::not_found();
    response.json(200, { { "data", Json::object() } });
}

// Whoever reads every bill may address every apartment; anyone else only the apartments they hold.
void apartments_list(TenantRequest& call, Response& response)
{
    char const grade = call.grade(BILLS_MODULE);
    bool const every = grade == 'R' || grade == 'W';
    std::string sql
        = "SELECT a.id, a.number, s.name FROM apartments AS a JOIN staircases AS s ON s.id = a.staircase_id "
          "WHERE a.tenant_id = ?";
    std::vector<db::Value> params { call.tenant.tenant_id };
    if (!every) {
        sql += " AND a.id IN (SELECT apartment_id FROM apartment_residents WHERE user_id = ? AND tenant_id = ?)";
        params.insert(params.end(), { call.user.id, call.tenant.tenant_id });
    }
    sql += " ORDER BY a.building_id, a.staircase_id, CAST(a.number AS INTEGER), a.number, a.id";
    auto stmt = call.db.prepare(sql);
    stmt.bind_all(params);
    Json rows = Json::array();
    while (stmt.step())
        rows.push_back({ { "id", stmt.int64(0) }, { "number", stmt.text(1) }, { "staircase_name", stmt.text(2) } });
    response.json(200, { { "data", rows } });
}

// The twelve months of a year: closed once their bills were issued and the month was closed, else open.
void accounting_periods(TenantRequest& call, Response& response)
{
    http::ValidationErrors errors;
    auto const year = validation::query_year(call.request, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    if (!year)
        throw ApiError::validation("year", "Anul este obligatoriu.");
    std::set<std::int64_t> closed;
    auto stmt = call.db.prepare("SELECT period_month FROM closed_months WHERE tenant_id = ? AND period_year = ?");
    stmt.bind_all({ call.tenant.tenant_id, *year });
    while (stmt.step())
        closed.insert(stmt.int64(0));
    Json rows = Json::array();
    for (std::int64_t month = 1; month <= 12; ++month)
        rows.push_back(
            { { "year", *year }, { "month", month }, { "status", closed.contains(month) ? "closed" : "open" } });
    response.json(200, { { "data", rows } });
}

// The association keeps no staff register yet: an empty page in the collections' shape.
void empty_page(TenantRequest& call, Response& response)
{
    auto const page = http::page_request(call.request);
    auto answer = Json::parse(http::paged_answer("[]", 0, page, 0));
    answer["meta"] = { { "current_page", answer["current_page"] }, { "last_page", answer["last_page"] },
        { "per_page", answer["per_page"] }, { "total", 0 } };
    response.json(200, answer);
}

}

void register_bill_screen_routes(routes::RouteRegistry& registry, app::ServiceContext&)
{
    using routes::Access;
    using tenancy::TenantHandler;
    registry.declare(
        { "GET", "/api/v1/payments/online-available", "", Access::member(), TenantHandler(online_available) });
    registry.declare({ "POST", "/api/v1/payments/pay-links", BILLS_MODULE, Access::read(), TenantHandler(pay_links) });
    registry.declare({ "GET", "/api/v1/messages/apartments-list", BILLS_MODULE, Access::own_or_read(),
        TenantHandler(apartments_list) });
    registry.declare(
        { "GET", "/api/v1/accounting-periods", PERIODS_MODULE, Access::read(), TenantHandler(accounting_periods) });
    registry.declare({ "GET", "/api/v1/employees", EMPLOYEES_MODULE, Access::read(), TenantHandler(empty_page) });
    registry.declare({ "GET", "/api/v1/payroll", EMPLOYEES_MODULE, Access::read(), TenantHandler(empty_page) });
}

}
