/*
 * Seeds meters, monthly readings and consumption conventions for every apartment of the demo
 * tenant. A fixed-seed generator drives the figures, so each run gives the same values as long as
 * the order of draws stays the same. Readings chain from each meter's initial index over the last
 * two years. Some apartments skip the current month, one shows a spike flagged as an anomaly, and
 * apartments without meters receive a convention instead.
 */
#include "demo/DemoMeters.h"

#include "meters/Period.h"

#include <optional>
#include <vector>

namespace treplinor::demo {

namespace {

// Readings run from 24 months before the current month up to the current month.
constexpr int HISTORY_MONTHS = 24;

// A small deterministic generator, so that every demo database has the same figures.
class Figures {
public:
    explicit Figures(std::uint32_t seed)
        : m_state(seed)
    { }
    // A whole number in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        // A linear congruential step whose 32-bit wrap-around supplies the modulo.
        m_state = m_state * 1'664'525U + 1'013'904'223U;
        // The low 8 bits, which repeat quickly in this kind of generator, are dropped before
        // reducing to the range. high must be at least low.
        return low + static_cast<std::int64_t>(m_state >> 8) % (high - low + 1);
    }

private:
    std::uint32_t m_state;
};

struct DemoUtility {
    char const* name;
    char const* serial_prefix;
    char const* location;
    std::int64_t low, high; // monthly consumption in thousandths of m³
};

constexpr DemoUtility COLD { "Apă rece", "AR", "baie", 2'500, 7'500 };
constexpr DemoUtility HOT { "Apă caldă", "AC", "bucatarie", 1'200, 4'000 };

}

void seed_demo_meters(db::Connection& db, std::int64_t tenant_id, std::string const& now)
{
    auto const current = meters::period_of(now);
    auto const first = current.plus(-HISTORY_MONTHS);
    std::vector<std::int64_t> apartments;
    {
        // Ordered by id, so position i, and with it which apartments get no meters, lag or spike,
        // stays the same between runs.
        auto stmt = db.prepare("SELECT id FROM apartments WHERE tenant_id = ? ORDER BY id");
        stmt.bind(1, tenant_id);
        while (stmt.step())
            apartments.push_back(stmt.int64(0));
    }
    constexpr char const* ADD_METER
        = "INSERT INTO meters (tenant_id, apartment_id, utility_type_id, serial_number, initial_index, install_date, "
          "calibration_date, next_calibration_date, location, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
          "?, "
          "?, ?)";
    constexpr char const* ADD_READING
        = "INSERT INTO meter_readings (tenant_id, meter_id, period_year, period_month, index_value, previous_index, "
          "consumption, is_anomaly, source, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // A single generator is shared by all meters and readings. Adding, removing or reordering a
    // draw shifts every later figure.
    Figures figures(20'260'301U);
    std::vector<std::int64_t> without_meters;
    for (std::size_t i = 0; i < apartments.size(); ++i) {
        auto const apartment = apartments[i];
        // One apartment in twelve has no meters and is billed on a convention.
        if (i % 12 == 5) {
            without_meters.push_back(apartment);
            continue;
        }
        for (auto const* utility : { &COLD, &HOT }) {
            auto const utility_id = db.query_int("SELECT id FROM utility_types WHERE tenant_id = ? AND name = ?",
                                          { tenant_id, std::string(utility->name) })
                                        .value();
            // The starting index lies between 10 and 400 m³, in thousandths.
            auto index = figures.between(10'000, 400'000);
            // Installed the month before the first reading, so every reading falls after
            // installation.
            auto const install = first.plus(-1).first_day();
            // The next calibration date is spread between 24 and 59 months ahead using i % 36.
            db.prepare(ADD_METER)
                .bind_all({ tenant_id, apartment, utility_id,
                    std::string(utility->serial_prefix) + "-" + std::to_string(100'000 + apartment * 7), index, install,
                    install, current.plus(24 + static_cast<int>(i % 36)).first_day(), std::string(utility->location),
                    now, now })
                .run();
            auto const meter = db.last_insert_id();
            // Most apartments have already sent the current month; the rest show up as missing in the grid.
            auto const last = i % 3 == 0 ? current.plus(-1) : current;
            for (auto period = first; period <= last; period = period.plus(1)) {
                auto consumption = figures.between(utility->low, utility->high);
                // Only the apartment at position 7 has a jump, in cold water for the previous
                // month. Its consumption is multiplied by five and stored with is_anomaly = 1.
                bool const jump = i == 7 && utility == &COLD && period == current.plus(-1);
                if (jump)
                    consumption *= 5;
                // Each reading starts from where the last one ended. For example, index 50000 and
                // consumption 3000 give 53000, with 50000 stored as previous_index.
                db.prepare(ADD_READING)
                    .bind_all({ tenant_id, meter, std::int64_t { period.year }, std::int64_t { period.month },
                        index + consumption, index, consumption, std::int64_t { jump },
                        std::string(period == current ? "self_reading" : "admin"), now, now })
                    .run();
                index += consumption;
            }
        }
    }
    auto const cold = db.query_int("SELECT id FROM utility_types WHERE tenant_id = ? AND name = ?",
                            { tenant_id, std::string(COLD.name) })
                          .value();
    constexpr char const* ADD_CONVENTION
        = "INSERT INTO consumption_conventions (tenant_id, apartment_id, utility_type_id, rule_type, monthly_value, "
          "per_person_value, valid_from, reason, approved_by, approved_at, created_at, updated_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Apartments without meters alternate between conventions. Even positions get a fixed 4'000
    // per month and odd ones 2'500 per person, both valid from six months before the current
    // month.
    for (std::size_t i = 0; i < without_meters.size(); ++i) {
        bool const per_person = i % 2 == 1;
        db.prepare(ADD_CONVENTION)
            .bind_all({ tenant_id, without_meters[i], cold, std::string(per_person ? "per_person" : "fixed"),
                per_person ? db::Value(nullptr) : db::Value(std::int64_t { 4'000 }),
                per_person ? db::Value(std::int64_t { 2'500 }) : db::Value(nullptr), current.plus(-6).first_day(),
                std::string("Apartament fără contor de apă rece"), std::string("AGA 12.03.2025"),
                std::string("2025-03-12"), now, now })
            .run();
    }
}

}
