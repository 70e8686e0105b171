/*
 * Declares two billing collections, the utility (meter) types and the expense categories, and
 * registers each with register_collection. That call serves list, read, create, update and delete
 * routes from the declaration alone. Both collections fall under one catalogue module. The
 * categories carry a cross-field check that ties meter-based distribution methods to a utility
 * type.
 */
#include "collections/definitions/BillingCollections.h"

#include "collections/CollectionRoutes.h"

namespace treplinor::collections {

namespace {

// Shared by both collections, so the same access grades govern the types and the columns that read
// them.
constexpr char const* COLUMNS_MODULE = "coloane-tabel";

// With strict_fields, a body holding any key besides name and unit is refused by that key, and the
// name must be unique.
CollectionSpec utility_types()
{
    return {
        .route = "/utility-types",
        .table = "utility_types",
        .module = COLUMNS_MODULE,
        .fields = {
            { .name = "name", .required = true, .max_length = 100, .unique = true },
            { .name = "unit", .max_length = 20 },
        },
        .filters = {},
        .search_fields = { "name" },
        .sort_keys = { { "name", "fold(t.name)" } },
        .default_sort = "name",
        .relations = {},
        .own_rows_condition = {},
        .check = {},
        .deactivate_field = {},
        .hide_deactivated = false,
        .strict_fields = true,
    };
}

// Splitting by meter needs to know which meters to read.
void meter_methods_need_utility(
    nlohmann::json const& row, http::ValidationErrors& errors, db::Connection&, std::int64_t)
{
    // Runs after each field has been coerced, so distribution_method holds one of its declared
    // choices. For example, per_consumption with a null utility_type_id records the error under
    // utility_type_id, while per_apartment needs no type. The connection and tenant id go unused.
    auto const& method = row["distribution_method"];
    if ((method == "per_consumption" || method == "per_meter_count") && row["utility_type_id"].is_null())
        errors.add("utility_type_id",
            "Alege tipul de contor — fără el, repartizarea pe consum sau pe număr de contoare nu are ce citi.");
}

// The tariff keeps four decimals between 0 and 1000000, and both id lists default to empty arrays.
// A named utility type is shown with its unit. distribution_method is required, so leaving it
// empty is refused despite its default.
CollectionSpec expense_categories()
{
    return {
        .route = "/expense-categories",
        .table = "expense_categories",
        .module = COLUMNS_MODULE,
        .fields = {
            { .name = "name", .required = true, .max_length = 100, .unique = true,
                .duplicate_message = "Există deja o coloană „{value}”." },
            { .name = "distribution_method", .type = FieldType::Choice, .required = true,
                .choices = { "per_apartment", "per_person", "per_quota", "per_shares", "per_consumption", "per_meter_count",
                    "per_parameter", "manual" },
                .default_value = "per_apartment" },
            { .name = "utility_type_id", .type = FieldType::Reference, .references = "utility_types" },
            { .name = "tariff", .type = FieldType::Decimal, .min = 0, .max = 1000000, .decimals = 4 }, // lei per unit
            { .name = "is_active", .type = FieldType::Boolean, .default_value = true },
            { .name = "display_order", .type = FieldType::Integer, .min = 0, .max = 10000, .default_value = 0 },
            { .name = "staircase_ids", .type = FieldType::IdList, .references = "staircases",
                .default_value = nlohmann::json::array() },
            { .name = "excluded_apartment_ids", .type = FieldType::IdList, .references = "apartments",
                .default_value = nlohmann::json::array() },
            { .name = "group_name", .max_length = 100 },
            { .name = "default_scope_type", .type = FieldType::Choice,
                .choices = { "association", "building", "staircase", "section", "group" }, .default_value = "association" },
            { .name = "is_fund", .type = FieldType::Boolean, .default_value = false },
            { .name = "penalizable", .type = FieldType::Boolean, .default_value = true },
        },
        .filters = { "is_active" },
        .search_fields = { "name" },
        .sort_keys = { { "display_order", "t.display_order, fold(t.name)" } },
        .default_sort = "display_order",
        .relations = { { .name = "utility_type", .foreign_key = "utility_type_id", .table = "utility_types",
            .extra_columns = { "unit" } } },
        .own_rows_condition = {},
        .check = meter_methods_need_utility,
        // Payment lists already generated keep referring to the column.
        .deactivate_field = "is_active",
        .hide_deactivated = false,
    };
}

}

// Each call prepares its collection's statements, so both tables must already exist when this
// runs.
void register_billing_collections(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    register_collection(registry, context, utility_types());
    register_collection(registry, context, expense_categories());
}

}
