/*
 * Serves the apartment parameter routes: a dated listing of active apartments with every key's
 * value, a batch save of changes, and one apartment's value history. Values travel as
 * ParameterValue in ten-thousandths. save checks each change with ownership tests and
 * value_problem and collects the ones without errors. It then hands them to write_parameter in one
 * transaction, starting from the first of the chosen month.
 */
#include "parameters/ParameterRoutes.h"

#include "distribution/Areas.h"
#include "http/ApiError.h"
#include "parameters/ParameterStore.h"
#include "tenancy/ContextAction.h"
#include "tenancy/TenantContext.h"
#include "validation/BodyReader.h"
#include "validation/FieldValidation.h"

namespace treplinor::parameters {

using http::ApiError;
using http::Json;
using http::Response;
using tenancy::TenantRequest;
using validation::BodyReader;
using validation::FieldSpec;
using validation::FieldType;

namespace {

constexpr char const* MODULE = "parametri-apartamente";

std::string now_text(app::ServiceContext const& context) { return app::iso_utc(context.clock.now()); }

// Every key appears, zero included; units are ten-thousandths, so 30000 for persons goes out as 3.
Json values_json(ParameterValues const& values)
{
    Json out = Json::object();
    for (auto const& info : PARAMETER_KEYS)
        out[std::string(info.name)] = ParameterValue::from_units(values[index_of(info.key)]).to_json();
    return out;
}

// Keeps "YYYY-MM-" and sets the day to 01, so a date in mid-month becomes the first of its month.
std::string first_of_month(std::string const& date) { return date.substr(0, 8) + "01"; }

FieldSpec const DATE { .name = "date", .type = FieldType::Date };

void rows(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    // Without a date the listing uses today, taken as the first ten characters of the clock's ISO
    // UTC time. A date that is given must pass the Date field check.
    auto date = call.request.query_value("date").value_or("");
    if (date.empty())
        date = now_text(context).substr(0, 10);
    http::ValidationErrors errors;
    validation::coerce_field(DATE, date, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);
    Json out = Json::array();
    for (auto const& row : apartments_at(call.db, call.tenant.tenant_id, date)) {
        // The store returns inactive apartments too; the listing leaves them out.
        if (!row.is_active)
            continue;
        out.push_back({ { "apartment_id", row.id }, { "number", row.number }, { "building_id", row.building_id },
            { "building_name", row.building_name }, { "staircase_id", row.staircase_id },
            { "staircase_name", row.staircase_name }, { "values", values_json(row.values) } });
    }
    response.json(200, { { "data", out } });
}

FieldSpec const VALID_FROM { .name = "valid_from",
    .type = FieldType::Date,
    .required = true,
    .required_message = "Alege luna de la care sunt valabile valorile." };
FieldSpec const NOTE { .name = "note", .max_length = 255 };

// A value a key accepts, or the Romanian reason it does not.
std::optional<std::string> value_problem(ParameterKey key, ParameterValue value)
{
    auto const info = info_of(key);
    if (value.units() < 0)
        return "Valoarea nu poate fi negativă.";
    // 100% is 100 × 10000 units, since Quota keeps four decimals.
    if (key == ParameterKey::Quota && value > ParameterValue::from_units(std::int64_t { 100 } * 10'000))
        return "Cota-parte indiviză nu poate depăși 100%.";
    // step is the smallest unit the key allows: 10000 for a key with 0 decimals and 10 for one
    // with 3. So 2.5 persons (25000 units) is refused as not whole.
    std::int64_t step = 1;
    for (int i = info.decimals; i < 4; ++i)
        step *= 10;
    if (value.units() % step != 0)
        return info.decimals == 0 ? std::string("Trebuie să fie un număr întreg (fără zecimale).")
                                  : "Valoarea poate avea cel mult " + std::to_string(info.decimals) + " zecimale.";
    if ((key == ParameterKey::SurfaceTotal || key == ParameterKey::SurfaceUseful) && value.units() == 0)
        return "Suprafața trebuie să fie mai mare decât 0.";
    return std::nullopt;
}

std::string saved_message(std::size_t count)
{
    // Romanian plural: 1 takes the singular. 0 and counts whose last two digits are 1 to 19 take
    // "valori", and the others take "de valori". So 20 gives "20 de valori" and 101 gives "101
    // valori".
    auto const rest = count % 100;
    if (count == 1)
        return "1 valoare salvată";
    if (count == 0 || (rest >= 1 && rest <= 19))
        return std::to_string(count) + " valori salvate";
    return std::to_string(count) + " de valori salvate";
}

void save(TenantRequest& call, Response& response, app::ServiceContext const& context)
{
    BodyReader body(call.request);
    auto const valid_from = body.text(VALID_FROM);
    auto const note = body.text(NOTE);
    auto& errors = body.errors();
    auto const found = body.body().find("changes");
    // A missing "changes" becomes a null JSON, which fails the array test like a non-array or
    // empty one.
    auto const changes = found == body.body().end() ? Json() : *found;
    std::vector<ParameterWrite> writes;
    if (!changes.is_array() || changes.empty()) {
        errors.add("changes", "Nu ai nicio valoare de salvat.");
    } else {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            auto const prefix = "changes." + std::to_string(i) + ".";
            // A non-object entry is read as an empty object, so it collects the apartment and key
            // errors instead of throwing.
            auto const change = changes[i].is_object() ? changes[i] : Json::object();
            // A missing or non-integer id becomes 0, which the positivity test below rejects as
            // not the tenant's.
            auto const apartment = change.value("apartment_id", Json()).is_number_integer()
                ? change["apartment_id"].get<std::int64_t>()
                : std::int64_t { 0 };
            auto const key_name = change.value("param_key", Json());
            // A plain key and a flag rather than an optional: GCC 12 warns that the optional's payload may be unset.
            auto const parsed = key_name.is_string() ? parse_parameter_key(key_name.get<std::string>()) : std::nullopt;
            bool const known_key = parsed.has_value();
            ParameterKey const key = parsed.value_or(ParameterKey::Persons);
            // Parsed with the default Refuse rounding, so a value with more than four decimals, or
            // one out of range, is reported as not a number.
            auto const value = ParameterValue::from_json(change.value("value", Json()));
            bool valid = true;
            // An apartment error does not stop the key and value checks, so one entry can report
            // several fields. The key and value checks each end the entry at their first failure.
            if (apartment <= 0
                || !distribution::all_owned(call.db, "apartments", call.tenant.tenant_id, { apartment })) {
                errors.add(prefix + "apartment_id", "Apartamentul nu este al asociației.");
                valid = false;
            }
            if (!known_key) {
                errors.add(prefix + "param_key", "Parametrul nu este cunoscut.");
                continue;
            }
            if (!value) {
                errors.add(prefix + "value", "Scrie un număr.");
                continue;
            }
            if (auto const problem = value_problem(key, *value)) {
                errors.add(prefix + "value", *problem);
                continue;
            }
            // Only entries without any error are collected. finish() comes after the whole loop,
            // so the errors of every entry are gathered together.
            if (valid)
                writes.push_back(ParameterWrite { .apartment_id = apartment, .key = key, .value = *value });
        }
    }
    body.finish();

    db::Transaction transaction(call.db);
    auto const now = now_text(context);
    // All writes share one transaction and one timestamp.
    for (auto const& write : writes)
        write_parameter(call.db, call.tenant.tenant_id, write, first_of_month(*valid_from), note, call.user.id, now);
    transaction.commit();
    response.json(200, { { "message", saved_message(writes.size()) }, { "data", { { "saved", writes.size() } } } });
}

void history(TenantRequest& call, Response& response)
{
    auto const id = call.request.path_id("id");
    // An apartment of another tenant answers not found, like a missing one.
    if (!id || !distribution::all_owned(call.db, "apartments", call.tenant.tenant_id, { *id }))
        throw ApiError::not_found();
    Json items = Json::array();
    for (auto const& item : parameter_history(call.db, call.tenant.tenant_id, *id)) {
        auto const& info = info_of(item.key);
        // Open periods and absent notes go out as JSON null.
        items.push_back({ { "param_key", std::string(info.name) }, { "label", std::string(info.label) },
            { "value", item.value.to_json() }, { "valid_from", item.valid_from },
            { "valid_until", item.valid_until ? Json(*item.valid_until) : Json(nullptr) },
            { "note", item.note ? Json(*item.note) : Json(nullptr) } });
    }
    response.json(200, { { "data", items } });
}

}

void register_parameter_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    using tenancy::TenantHandler;
    using tenancy::with_context;
    // The listing and the save need the service clock, for today's date and for the write stamps;
    // history needs only the tenant call.
    registry.declare({ "GET", "/api/v1/apartment-parameters", MODULE, Access::read(), with_context(context, rows) });
    registry.declare({ "PUT", "/api/v1/apartment-parameters", MODULE, Access::write(), with_context(context, save) });
    registry.declare(
        { "GET", "/api/v1/apartments/{id}/parameters/history", MODULE, Access::read(), TenantHandler(history) });
}

}
