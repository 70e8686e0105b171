#include "collections/definitions/PropertyCollections.h"

#include "collections/CollectionRoutes.h"

namespace treplinor::collections {

namespace {

constexpr char const* APARTMENTS_MODULE = "apartamente";

CollectionSpec buildings()
{
    return {
        .route = "/buildings",
        .table = "buildings",
        .module = APARTMENTS_MODULE,
        .fields = {
            { .name = "name", .required = true, .max_length = 100, .unique = true },
            { .name = "address", .max_length = 255 },
        },
        .filters = {},
        .search_fields = { "name", "address" },
        .sort_keys = { { "name", "t.name" } },
        .default_sort = "name",
        .relations = {},
        .own_rows_condition = {},
        .check = {},
    };
}

CollectionSpec staircases()
{
    return {
        .route = "/staircases",
        .table = "staircases",
        .module = APARTMENTS_MODULE,
        .fields = {
            { .name = "building_id", .type = FieldType::Reference, .required = true, .references = "buildings" },
            { .name = "name", .required = true, .max_length = 100, .unique_with = { "building_id" } },
        },
        .filters = { "building_id" },
        .search_fields = { "name" },
        .sort_keys = { { "name", "t.name" } },
        .default_sort = "name",
        .relations = { { .name = "building", .foreign_key = "building_id", .table = "buildings" } },
        .own_rows_condition = {},
        .check = {},
        // The unnamed staircase of a building without staircases is the service's own (see the apartments).
        .listed_condition = "t.name <> ''",
    };
}

// A building without staircases keeps its units on one unnamed staircase of its own, made with its first unit: every
// query that groups units by staircase keeps working, and a staircase's name can never be empty otherwise.
void staircase_of_building_without(nlohmann::json& row, http::ValidationErrors& errors, db::Connection& db,
    std::int64_t tenant_id, std::string const& now)
{
    if (!row["staircase_id"].is_null() || !row["building_id"].is_number_integer() || errors.has("staircase_id"))
        return;
    auto const building = row["building_id"].get<std::int64_t>();
    // A building of another association is refused by the reference check.
    if (!db.query_int("SELECT 1 FROM buildings WHERE id = ? AND tenant_id = ?", { building, tenant_id }))
        return;
    if (db.query_int("SELECT 1 FROM staircases WHERE building_id = ? AND tenant_id = ? AND name <> ''",
            { building, tenant_id })) {
        errors.add("staircase_id", "Alege scara.");
        return;
    }
    auto staircase = db.query_int(
        "SELECT id FROM staircases WHERE building_id = ? AND tenant_id = ? AND name = ''", { building, tenant_id });
    if (!staircase) {
        db.prepare("INSERT INTO staircases (tenant_id, building_id, name, created_at, updated_at) "
                   "VALUES (?, ?, '', ?, ?)")
            .bind_all({ tenant_id, building, now, now })
            .run();
        staircase = db.last_insert_id();
    }
    row["staircase_id"] = *staircase;
}

// The staircase decides the building: a pair that disagrees would put the apartment in two places.
void staircase_in_building(
    nlohmann::json const& row, http::ValidationErrors& errors, db::Connection& db, std::int64_t tenant_id)
{
    if (!row["staircase_id"].is_number_integer() || !row["building_id"].is_number_integer())
        return;
    auto building = db.query_int("SELECT building_id FROM staircases WHERE id = ? AND tenant_id = ?",
        { row["staircase_id"].get<std::int64_t>(), tenant_id });
    if (building && *building != row["building_id"].get<std::int64_t>())
        errors.add("staircase_id", "Scara aleasă nu aparține blocului ales.");
}

CollectionSpec apartments()
{
    return {
        .route = "/apartments",
        .table = "apartments",
        .module = APARTMENTS_MODULE,
        .fields = {
            { .name = "building_id", .type = FieldType::Reference, .required = true, .references = "buildings" },
            // Empty only in a building without staircases; the service then fills it.
            { .name = "staircase_id", .type = FieldType::Reference, .references = "staircases" },
            { .name = "number", .required = true, .max_length = 20, .unique_with = { "staircase_id" },
                .duplicate_message = "Există deja apartamentul {value} pe această scară." },
            { .name = "type", .type = FieldType::Choice, .choices = { "apartment", "commercial" }, .default_value = "apartment" },
            { .name = "floor", .type = FieldType::Integer, .min = -5, .max = 100 },
            { .name = "rooms", .type = FieldType::Integer, .min = 1, .max = 20 },
            // 0 stands for a surface not known yet; the payment list then leaves the unit out of surface splits.
            { .name = "surface_mp", .type = FieldType::Decimal, .min = 0, .max = "9999.99", .decimals = 3, .default_value = 0 },
            // Percent of the common property.
            { .name = "shares", .type = FieldType::Decimal, .min = 0, .max = 100, .decimals = 4, .default_value = 0 },
            { .name = "person_count", .type = FieldType::Integer, .min = 0, .max = 50, .default_value = 0 },
            { .name = "owner_name", .max_length = 200 },
            { .name = "balance", .type = FieldType::Money, .default_value = 0, .read_only = true },
            { .name = "is_active", .type = FieldType::Boolean, .default_value = true },
            { .name = "is_exempt", .type = FieldType::Boolean, .default_value = false },
            { .name = "exempt_reason", .max_length = 500, .multi_line = true },
            { .name = "hot_water_disconnected", .type = FieldType::Boolean, .default_value = false },
            { .name = "heating_disconnected", .type = FieldType::Boolean, .default_value = false },
            { .name = "paperless_slips", .type = FieldType::Boolean, .default_value = false, .read_only = true },
        },
        .filters = { "building_id", "staircase_id", "is_active", "floor", "type" },
        .search_fields = { "number", "owner_name" },
        .sort_keys = {
            // Apartment numbers sort by their leading integer, then as text: 2, 10, 10A.
            { "number", "t.building_id, t.staircase_id, CAST(t.number AS INTEGER), t.number" },
            { "owner_name", "fold(t.owner_name)" },
            { "surface_mp", "t.surface_mp" },
            { "shares", "t.shares" },
            { "person_count", "t.person_count" },
            { "floor", "t.floor" },
            { "balance", "t.balance" },
        },
        .default_sort = "number",
        .relations = {
            { .name = "building", .foreign_key = "building_id", .table = "buildings" },
            { .name = "staircase", .foreign_key = "staircase_id", .table = "staircases" },
        },
        .own_rows_condition = "t.id IN (SELECT apartment_id FROM apartment_residents WHERE user_id = ?)",
        .check = staircase_in_building,
        // A unit keeps its invoices, receipts and meters: removing it only takes it out of the register.
        .deactivate_field = "is_active",
        .hide_deactivated = true,
        .strict_fields = false,
        .fill = staircase_of_building_without,
    };
}

}

void register_property_collections(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    register_collection(registry, context, buildings());
    register_collection(registry, context, staircases());
    register_collection(registry, context, apartments());
}

}
