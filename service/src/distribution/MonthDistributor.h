#pragma once

#include "db/Connection.h"
#include "distribution/Engine.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace treplinor::distribution {

struct Column {
    std::int64_t id = 0;
    std::string name {};
    Method method = Method::PerApartment;
    std::optional<std::int64_t> utility_type_id {};
    std::vector<std::int64_t> staircase_ids {};
    std::vector<std::int64_t> excluded_apartment_ids {};
};

std::optional<Column> find_column(db::Connection& db, std::int64_t tenant_id, std::int64_t column_id);

// One amount to distribute: a distribution line, or a whole invoice on its column.
struct LineSpec {
    std::int64_t category_id = 0;
    std::int64_t amount = 0; // bani
    std::string scope_type = "association";
    std::optional<std::int64_t> scope_id {};
    std::vector<std::int64_t> scope_apartment_ids {};
    std::optional<Method> method {}; // none: the column's
    std::optional<parameters::ParameterKey> parameter {};
    std::optional<std::int64_t> utility_type_id {}; // none: the column's
    std::map<std::int64_t, std::int64_t> manual_amounts {};
};

// The invoice's own area, applied when the invoice is distributed by its column.
struct InvoiceArea {
    std::vector<std::int64_t> staircase_ids {};
    std::vector<std::int64_t> excluded_apartment_ids {};
    std::optional<std::int64_t> eligible_units {};
};

// Distributes amounts of one month of one association: the apartments and their values on the month's first day
// are read once, consumption and meter counts once per utility type.
class MonthDistributor {
public:
    MonthDistributor(
        db::Connection& db, std::int64_t tenant_id, int year, int month, meters::ConsumptionSource const& consumption);

    // Throws InputError for a missing column, utility type, parameter, manual amounts or too few eligible units.
    Distribution distribute(LineSpec const& line, InvoiceArea const* invoice = nullptr);

    std::string const& first_day() const { return m_first_day; }
    std::vector<Apartment> const& apartments() const { return m_apartments; }

private:
    Column const& column(std::int64_t id);

    db::Connection& m_db;
    std::int64_t m_tenant_id;
    int m_year;
    int m_month;
    meters::ConsumptionSource const& m_consumption;
    std::string m_first_day;
    std::vector<Apartment> m_apartments;
    std::map<std::int64_t, Column> m_columns;
    std::map<std::int64_t, std::map<std::int64_t, meters::ApartmentConsumption>> m_consumption_by_utility;
    std::map<std::int64_t, std::map<std::int64_t, std::int64_t>> m_meters_by_utility;
};

std::string first_day_of(int year, int month);

}
