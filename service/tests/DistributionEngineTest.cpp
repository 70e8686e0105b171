/*
 * Tests the cost distribution code. split_largest_remainder spreads an integer amount over weights
 * so that the parts sum back to it. amount_in_month spreads an invoice over consecutive months.
 * EngineTest builds five apartments on two staircases, one exempt and one inactive, and runs
 * eligible_apartments then distribute for each method. Its shares helper also checks that
 * allocated and unallocated amounts add up. Other tests cover area filters, eligible unit counts
 * and the InputError field named for each missing input.
 */
#include "distribution/Engine.h"
#include "distribution/LargestRemainder.h"
#include "invoices/InvoiceMonths.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <random>

namespace treplinor::testing {
namespace {

using distribution::Apartment;
using distribution::AreaFilter;
using distribution::DistributionInput;
using distribution::InputError;
using distribution::Method;
using parameters::ParameterKey;

TEST(LargestRemainderTest, SharesAddUpToTheAmountAndLeftoverBaniGoToTheLargestFractions)
{
    struct Case {
        std::int64_t total;
        std::vector<std::int64_t> weights;
        std::vector<std::int64_t> expected;
    };
    // 10'000 over weights 1,1,1 gives 3'333.33 each; the floors sum to 9'999, and the one leftover
    // goes to the earliest tied entry. For 2 over 1,1,1, each floor is 0 and the two leftovers go
    // to the first two. Zero weights get nothing, and all-zero weights allocate nothing at all.
    for (auto const& c : std::vector<Case> {
             { 10'000, { 1, 1, 1 }, { 3'334, 3'333, 3'333 } }, // a tie goes to the earlier apartment
             { 1, { 3, 5 }, { 0, 1 } }, // 0.375 against 0.625
             { 100, { 1, 2, 3, 4 }, { 10, 20, 30, 40 } },
             { 10, { 0, 1, 1 }, { 0, 5, 5 } },
             { -10'000, { 1, 1, 1 }, { -3'334, -3'333, -3'333 } }, // split as its absolute value, then negated
             { 7, { 0, 0 }, { 0, 0 } }, // nothing to weigh: nothing allocated
             { 5, {}, {} },
             { 2, { 1, 1, 1 }, { 1, 1, 0 } },
         }) {
        EXPECT_EQ(distribution::split_largest_remainder(c.total, c.weights), c.expected) << c.total;
    }

    // A fixed seed makes the 200 random rounds repeat identically on every run.
    std::mt19937_64 random(15);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::int64_t> weights(1 + random() % 40);
        for (auto& weight : weights)
            weight = static_cast<std::int64_t>(random() % 1'000'000) * (random() % 5 != 0);
        // The first weight is raised by one, so at least one weight is positive and the parts must
        // sum to the total.
        weights.front() += 1;
        // Totals range from -10'000'000 to 89'999'999, so negative amounts are covered.
        auto const total = static_cast<std::int64_t>(random() % 100'000'000) - 10'000'000;
        auto const parts = distribution::split_largest_remainder(total, weights);
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::int64_t { 0 }), total);
    }
}

TEST(InvoiceMonthsTest, EachMonthGetsTheRoundedShareAndTheLastTheRest)
{
    // 100'000 over three months from 2026-11: 100'000 / 3 rounds to 33'333 for the first two
    // months. January 2027 gets the rest, 100'000 - 66'666 = 33'334. Months outside the span give
    // no amount.
    invoices::InvoiceSchedule const three_months { 2026, 11, 3, 100'000 };
    struct Case {
        int year, month;
        std::optional<std::int64_t> amount;
    };
    for (auto const& c : { Case { 2026, 10, std::nullopt }, Case { 2026, 11, 33'333 }, Case { 2026, 12, 33'333 },
             Case { 2027, 1, 33'334 }, Case { 2027, 2, std::nullopt } })
        EXPECT_EQ(invoices::amount_in_month(three_months, c.year, c.month), c.amount) << c.year << "-" << c.month;
    // A one-month schedule puts the whole amount in its only month.
    EXPECT_EQ(invoices::amount_in_month({ 2026, 5, 1, 12'345 }, 2026, 5), 12'345);
    // 100 / 7 rounds to 14 per month, so the seventh month, 2026-11, gets 100 - 6 × 14 = 16.
    EXPECT_EQ(invoices::amount_in_month({ 2026, 5, 7, 100 }, 2026, 11), 100 - 6 * 14);
}

// Two staircases of uneven apartments: one exempt, one inactive, numbers that sort as numbers.
class EngineTest : public ::testing::Test {
protected:
    // Builds an apartment in building 1, storing each given parameter at its slot from index_of.
    // Parameters not given keep the Apartment's defaults.
    static Apartment apartment(
        std::int64_t id, std::int64_t staircase, std::string number, std::map<ParameterKey, std::int64_t> values)
    {
        Apartment result { .id = id, .building_id = 1, .staircase_id = staircase, .number = std::move(number) };
        for (auto const& [key, value] : values)
            result.values[parameters::index_of(key)] = value;
        return result;
    }

    void SetUp() override
    {
        constexpr std::int64_t ONE = 10'000; // parameter values are held in ten-thousandths
        // 52'5000 is 52.5 in ten-thousandths: only apartment 2 has a useful surface besides its
        // total.
        m_apartments = {
            apartment(1, 1, "10",
                { { ParameterKey::Persons, 3 * ONE }, { ParameterKey::Quota, 40 * ONE },
                    { ParameterKey::SurfaceTotal, 70 * ONE }, { ParameterKey::Custom, 5 * ONE } }),
            apartment(2, 1, "9",
                { { ParameterKey::Persons, 1 * ONE }, { ParameterKey::Quota, 35 * ONE },
                    { ParameterKey::SurfaceTotal, 60 * ONE }, { ParameterKey::SurfaceUseful, 52'5000 } }),
            apartment(3, 2, "1",
                { { ParameterKey::Persons, 0 }, { ParameterKey::Quota, 25 * ONE },
                    { ParameterKey::SurfaceTotal, 50 * ONE }, { ParameterKey::Custom, 1 * ONE } }),
            apartment(4, 2, "2", { { ParameterKey::Persons, 4 * ONE }, { ParameterKey::Quota, 10 * ONE } }),
            apartment(5, 2, "3", { { ParameterKey::Persons, 2 * ONE } }),
        };
        // Positions 3 and 4 are apartments 4 and 5. The flags are set before sorting, while the
        // vector still follows the list above.
        m_apartments[3].is_exempt = true;
        m_apartments[4].is_active = false;
        // After sorting, "9" comes before "10". That order decides who receives leftover bani.
        distribution::sort_in_apartment_order(m_apartments);
    }

    // Runs eligibility and distribution, keys amounts by apartment number, and checks that the
    // shares sum to allocated and that allocated plus unallocated equals the input amount.
    std::map<std::string, std::int64_t> shares(
        DistributionInput const& input, std::vector<AreaFilter> const& filters = {})
    {
        auto const result = distribution::distribute(distribution::eligible_apartments(m_apartments, filters), input);
        std::map<std::string, std::int64_t> by_number;
        std::int64_t sum = 0;
        for (auto const& share : result.shares) {
            by_number[share.number] = share.amount;
            sum += share.amount;
        }
        EXPECT_EQ(sum, result.allocated);
        EXPECT_EQ(result.allocated + result.unallocated, input.amount);
        return by_number;
    }

    std::vector<Apartment> m_apartments;
};

TEST_F(EngineTest, EachMethodWeighsTheEligibleApartmentsAndSkipsZeroWeights)
{
    using Shares = std::map<std::string, std::int64_t>;
    // Apartment 3's reading carries the true flag that the estimate test below relies on.
    std::map<std::int64_t, meters::ApartmentConsumption> consumption {
        { 1, { meters::Quantity::from_units(4'250), false, false } },
        { 3, { meters::Quantity::from_units(1'000), true, false } },
        { 4, { meters::Quantity::from_units(9'000), false, false } }, // exempt: never charged
    };
    struct Case {
        char const* name;
        DistributionInput input;
        Shares expected;
    };
    // Per person, 10'000 over 1 and 3 persons gives 2'500 and 7'500; apartment "1" has nobody and
    // is skipped. Per surface, 17'250 over 52.5 (useful), 70 and 50 m², 172.5 m² in all, gives 100
    // per m². Per meter count, 900 over 2 and 1 meters gives 600 and 300. In the manual case,
    // apartment 5 is inactive, so its 999 is not charged.
    for (auto const& c : std::vector<Case> {
             { "per apartment, the odd ban to the first in order (9 before 10)",
                 { .amount = 10'000, .method = Method::PerApartment },
                 { { "9", 3'334 }, { "10", 3'333 }, { "1", 3'333 } } },
             { "per person, nobody living in 1", { .amount = 10'000, .method = Method::PerPerson },
                 { { "9", 2'500 }, { "10", 7'500 } } },
             { "per quota", { .amount = 10'000, .method = Method::PerQuota },
                 { { "9", 3'500 }, { "10", 4'000 }, { "1", 2'500 } } },
             { "per surface: useful where known, else total", { .amount = 17'250, .method = Method::PerShares },
                 { { "9", 5'250 }, { "10", 7'000 }, { "1", 5'000 } } },
             { "per consumption", { .amount = 5'250, .method = Method::PerConsumption, .consumption = consumption },
                 { { "10", 4'250 }, { "1", 1'000 } } },
             { "per meter count",
                 { .amount = 900, .method = Method::PerMeterCount, .meter_counts = { { 2, 2 }, { 3, 1 } } },
                 { { "9", 600 }, { "1", 300 } } },
             { "per parameter", { .amount = 600, .method = Method::PerParameter, .parameter = ParameterKey::Custom },
                 { { "10", 500 }, { "1", 100 } } },
             { "manual amounts",
                 { .amount = 5'000,
                   .method = Method::Manual,
                   .manual_amounts = { { 1, 2'000 }, { 3, 3'000 }, { 5, 999 } } },
                 { { "10", 2'000 }, { "1", 3'000 } } },
         }) {
        EXPECT_EQ(shares(c.input), c.expected) << c.name;
    }
}

TEST_F(EngineTest, AreasExclusionsAndEligibleUnitsNarrowWhoPays)
{
    DistributionInput const equal { .amount = 10'000, .method = Method::PerApartment };
    AreaFilter staircase_one;
    // A staircase set limits payers to that staircase, excluded removes apartment id 1 (number
    // "10"), and a set but empty members list admits nobody.
    staircase_one.staircases = std::set<std::int64_t> { 1 };
    AreaFilter without_ten;
    without_ten.excluded = { 1 };
    AreaFilter nobody;
    nobody.members = std::set<std::int64_t> {};

    EXPECT_EQ(
        shares(equal, { staircase_one }), (std::map<std::string, std::int64_t> { { "9", 5'000 }, { "10", 5'000 } }));
    // Filters combine, so staircase 1 without apartment "10" leaves "9" paying everything.
    EXPECT_EQ(shares(equal, { staircase_one, without_ten }), (std::map<std::string, std::int64_t> { { "9", 10'000 } }));

    auto const empty
        = distribution::distribute(distribution::eligible_apartments(m_apartments, std::vector { nobody }), equal);
    EXPECT_TRUE(empty.shares.empty());
    // With no eligible apartment the whole amount stays unallocated.
    EXPECT_EQ(empty.unallocated, 10'000);

    // Four units, three apartments: the apartments carry three quarters, the rest stays unallocated.
    auto units = equal;
    // 10'000 over 4 units is 2'500 per unit. The three eligible apartments carry 7'500, and the
    // fourth unit's 2'500 is left unallocated.
    units.eligible_units = 4;
    auto const quarters = distribution::distribute(distribution::eligible_apartments(m_apartments, {}), units);
    EXPECT_EQ(quarters.allocated, 7'500);
    EXPECT_EQ(quarters.unallocated, 2'500);
    // Declaring fewer units than eligible apartments is an input error naming eligible_units.
    units.eligible_units = 2;
    try {
        distribution::distribute(distribution::eligible_apartments(m_apartments, {}), units);
        ADD_FAILURE() << "fewer units than apartments";
    } catch (InputError const& error) {
        EXPECT_EQ(error.field(), "eligible_units");
    }
}

TEST_F(EngineTest, EstimatesAndMissingInputsAreReported)
{
    // Only apartment 3 has a reading, and it carries the estimate flag, so the whole result is
    // marked as an estimate.
    DistributionInput consumption { .amount = 100,
        .method = Method::PerConsumption,
        .consumption = { { 3, { meters::Quantity::from_units(500), true, false } } } };
    EXPECT_TRUE(distribution::distribute(distribution::eligible_apartments(m_apartments, {}), consumption).is_estimate);

    struct Case {
        DistributionInput input;
        char const* field;
    };
    // A per-parameter split with no parameter, or a manual split with no amounts, throws
    // InputError naming the missing field.
    for (auto const& c : { Case { { .amount = 100, .method = Method::PerParameter }, "parameter_key" },
             Case { { .amount = 100, .method = Method::Manual }, "manual_amounts" } }) {
        try {
            distribution::distribute(distribution::eligible_apartments(m_apartments, {}), c.input);
            ADD_FAILURE() << c.field;
        } catch (InputError const& error) {
            EXPECT_EQ(error.field(), c.field);
        }
    }
}

}
}
