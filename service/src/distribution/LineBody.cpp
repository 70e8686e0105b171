/*
 * Reads and checks a distribution line's body into a LineBody. Each field is read through its
 * FieldSpec, with association scope and per-apartment method as defaults. Cross-field rules then
 * run. The category, utility type, area and apartment ids must belong to the association. Scoped
 * types need an id, per-parameter needs a key and manual needs amounts. Meter-reading methods need
 * a utility type from the line or its column. Problems gather on the body's errors by field, and
 * each check is skipped when its field already has an error.
 */
#include "distribution/LineBody.h"

#include "distribution/Areas.h"
#include "money/Scaled.h"

namespace treplinor::distribution {

using validation::FieldSpec;
using validation::FieldType;

namespace {

FieldSpec const CATEGORY { .name = "category_id",
    .type = FieldType::Reference,
    .required = true,
    .required_message = "Alege coloana în care apare linia pe lista de plată." };
FieldSpec const AMOUNT { .name = "amount",
    .type = FieldType::Money,
    .required = true,
    .min = "-99999999.99",
    .max = "99999999.99",
    .required_message = "Scrie suma liniei.",
    .invalid_message = "Suma liniei este în lei, cu cel mult două zecimale." };
FieldSpec const SCOPE_TYPE { .name = "scope_type",
    .type = FieldType::Choice,
    .choices = { SCOPE_TYPES.begin(), SCOPE_TYPES.end() },
    .default_value = "association",
    .invalid_message = "Aria aleasă nu este cunoscută." };
FieldSpec const SCOPE_ID { .name = "scope_id", .type = FieldType::Reference };
FieldSpec const SCOPE_APARTMENTS { .name = "scope_apartment_ids", .type = FieldType::IdList };
FieldSpec const METHOD { .name = "method",
    .type = FieldType::Choice,
    .choices = { METHOD_KEYS.begin(), METHOD_KEYS.end() },
    .default_value = "per_apartment",
    .invalid_message = "Metoda de repartizare nu este cunoscută." };
FieldSpec const PARAMETER { .name = "parameter_key",
    .type = FieldType::Choice,
    .choices = { "persons", "person_days", "quota", "surface_total", "surface_useful", "radiator_elements", "custom" },
    .invalid_message = "Parametrul ales nu este cunoscut." };
FieldSpec const UTILITY { .name = "utility_type_id", .type = FieldType::Reference };
FieldSpec const DESCRIPTION { .name = "description", .max_length = 255 };

// Any non-integer value, including an unsent field, becomes nullopt.
std::optional<std::int64_t> as_int(db::Value const& value)
{
    if (auto const* number = std::get_if<std::int64_t>(&value))
        return *number;
    return std::nullopt;
}

std::optional<std::string> as_text(db::Value const& value)
{
    // An empty string counts as not sent.
    if (auto const* text = std::get_if<std::string>(&value); text && !text->empty())
        return *text;
    return std::nullopt;
}

std::map<std::int64_t, std::int64_t> read_manual_amounts(validation::BodyReader& body)
{
    std::map<std::int64_t, std::int64_t> amounts;
    // Read from the raw JSON, because the field is an object keyed by apartment id rather than one
    // of the FieldSpec types.
    auto const found = body.body().find("manual_amounts");
    // Missing or null gives an empty map; the later manual check reports it when the method needs
    // it.
    if (found == body.body().end() || found->is_null())
        return amounts;
    auto const& sent = *found;
    if (!sent.is_object()) {
        body.errors().add("manual_amounts", "Sumele pe apartament se trimit ca apartament → sumă.");
        return amounts;
    }
    for (auto const& [key, value] : sent.items()) {
        auto const id = http::parse_id(key);
        auto const amount = money::Money::from_json(value);
        if (!id || !amount) {
            body.errors().add("manual_amounts", "Fiecare sumă pe apartament are cel mult două zecimale.");
            // One bad entry discards every amount; the recorded error then stops the later "needs
            // amounts" check from adding a second message.
            return {};
        }
        // Zero amounts are dropped, so a map of only zeros counts as empty.
        if (amount->units() != 0)
            amounts[*id] = amount->units();
    }
    return amounts;
}

}

LineBody read_line_body(validation::BodyReader& body, db::Connection& db, std::int64_t tenant_id, AreaCheck areas)
{
    auto& errors = body.errors();
    LineBody line;
    auto& spec = line.spec;
    spec.category_id = as_int(body.read(CATEGORY)).value_or(0);
    spec.amount = as_int(body.read(AMOUNT)).value_or(0);
    // sent tells an explicit 0 from a missing amount, which the required rule has already
    // reported.
    if (!errors.has("amount") && body.sent("amount") && spec.amount == 0)
        errors.add("amount", "Suma liniei nu poate fi zero.");
    spec.scope_type = as_text(body.read(SCOPE_TYPE)).value_or("association");
    spec.scope_id = as_int(body.read(SCOPE_ID));
    if (auto const ids = as_text(body.read(SCOPE_APARTMENTS)))
        spec.scope_apartment_ids = parse_id_list(*ids);
    auto const method = as_text(body.read(METHOD));
    spec.method = parse_method(method.value_or("per_apartment"));
    if (auto const key = as_text(body.read(PARAMETER)))
        spec.parameter = parameters::parse_parameter_key(*key);
    spec.utility_type_id = as_int(body.read(UTILITY));
    spec.manual_amounts = read_manual_amounts(body);
    line.description = as_text(body.read(DESCRIPTION));

    // A category_id of 0 means the field was missing or invalid, which is already reported.
    if (!errors.has("category_id") && spec.category_id != 0
        && !all_owned(db, "expense_categories", tenant_id, { spec.category_id }))
        errors.add("category_id", "Coloana aleasă nu există.");
    if (!errors.has("scope_type") && scope_needs_id(spec.scope_type) && !errors.has("scope_id")) {
        if (!spec.scope_id)
            errors.add("scope_id", "Alege blocul, scara sau grupul pe care se împarte linia.");
        else if (areas == AreaCheck::MustExist && !area_exists(db, tenant_id, spec.scope_type, *spec.scope_id))
            errors.add("scope_id", "Aria aleasă nu este a asociației.");
    }
    if (spec.scope_type == "apartments" && !errors.has("scope_apartment_ids")) {
        // parse_id_list may have dropped every entry, so a list of non-integers also lands here.
        if (spec.scope_apartment_ids.empty())
            errors.add("scope_apartment_ids", "Alege cel puțin un apartament.");
        else if (areas == AreaCheck::MustExist && !all_owned(db, "apartments", tenant_id, spec.scope_apartment_ids))
            errors.add("scope_apartment_ids", "Apartamentele alese nu sunt ale asociației.");
    }
    if (spec.method == Method::PerParameter && !spec.parameter && !errors.has("parameter_key"))
        errors.add("parameter_key", "Alege parametrul după care se împarte suma.");
    if (spec.method == Method::Manual && !errors.has("manual_amounts")) {
        if (spec.manual_amounts.empty())
            errors.add("manual_amounts", "Metoda manuală are nevoie de suma fiecărui apartament.");
        else {
            std::vector<std::int64_t> ids;
            for (auto const& [id, amount] : spec.manual_amounts)
                ids.push_back(id);
            // Map keys are already unique, so all_owned compares against the true count.
            if (!all_owned(db, "apartments", tenant_id, ids))
                errors.add("manual_amounts", "Apartamentele alese nu sunt ale asociației.");
        }
    }
    if (spec.utility_type_id && !errors.has("utility_type_id")
        && !all_owned(db, "utility_types", tenant_id, { *spec.utility_type_id }))
        errors.add("utility_type_id", "Tipul de contor ales nu există.");
    // Without a utility type on the line, the column's own type is used. When the column cannot be
    // found, no error is added here.
    if (spec.method && reads_meters(*spec.method) && !spec.utility_type_id && !errors.has("category_id")
        && spec.category_id != 0) {
        auto const column = find_column(db, tenant_id, spec.category_id);
        if (column && !column->utility_type_id)
            errors.add("utility_type_id",
                "Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.");
    }
    return line;
}

}
