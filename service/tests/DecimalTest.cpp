/*
 * Tests the fixed-point money layer. parse_decimal turns text into scaled integer units under a
 * rounding mode. Money is built from JSON, from text and from Quantity × Tariff products.
 * format_decimal and decimal_json print units back as the shortest decimal. Every check compares
 * exact integers or a DecimalError, with emphasis on half-way digits, the int64 limits and
 * malformed text.
 */
#include "money/Scaled.h"

#include <gtest/gtest.h>

namespace treplinor::money {
namespace {

TEST(DecimalTest, ParsesEdgeValuesExactly)
{
    // expected holds either the scaled unit count or the DecimalError the parser must return for
    // that text.
    struct Case {
        char const* text;
        int decimals;
        Rounding rounding;
        DecimalUnits expected;
    };
    // R rounds a half digit away from zero. X refuses any digit past the scale, so one list covers
    // both modes.
    auto const R = Rounding::HalfAwayFromZero;
    auto const X = Rounding::Refuse;
    for (auto const& c : {
             // At 2 decimals, "0.005" is half a unit: R gives 1 and "-0.005" gives -1, while
             // "0.0049" stays below half and gives 0. A comma is taken as the decimal point and
             // exponents are expanded, so "1e9" is 100'000'000'000 units. "92233720368547758.07"
             // is exactly INT64_MAX units, and one more unit is OutOfRange.
             Case { "0.005", 2, R, std::int64_t { 1 } },
             Case { "-0.005", 2, R, std::int64_t { -1 } },
             Case { "0.0049", 2, R, std::int64_t { 0 } },
             Case { "1.005", 2, R, std::int64_t { 101 } }, // read as text: no binary error pulls it down
             Case { "2.675", 2, R, std::int64_t { 268 } },
             Case { "0.005", 2, X, DecimalError::TooManyDecimals },
             Case { "12.50", 2, X, std::int64_t { 1250 } },
             Case { "12,5", 2, X, std::int64_t { 1250 } },
             Case { "1e9", 2, X, std::int64_t { 100'000'000'000 } },
             Case { "1000000000.01", 2, X, std::int64_t { 100'000'000'001 } },
             Case { "92233720368547758.07", 2, X, std::int64_t { INT64_MAX } },
             Case { "92233720368547758.08", 2, X, DecimalError::OutOfRange },
             Case { "1e17", 2, X, DecimalError::OutOfRange },
             Case { "1e-400", 2, R, std::int64_t { 0 } },
             Case { "-0", 2, X, std::int64_t { 0 } },
             Case { "12.3457", 4, X, std::int64_t { 123'457 } },
             Case { "54.3", 3, X, std::int64_t { 54'300 } },
             Case { "1.2345", 3, X, DecimalError::TooManyDecimals },
             Case { "", 2, X, DecimalError::NotANumber },
             Case { "1.2.3", 2, X, DecimalError::NotANumber },
             Case { "12 lei", 2, X, DecimalError::NotANumber },
             Case { "1e", 2, X, DecimalError::NotANumber },
             Case { ".", 2, X, DecimalError::NotANumber },
         }) {
        // Streaming the text names the failing input in the test output.
        EXPECT_EQ(parse_decimal(c.text, c.decimals, c.rounding), c.expected) << c.text;
    }
}

TEST(DecimalTest, JsonNumbersGoThroughTheirWrittenDigitsNotTheirBinaryValue)
{
    // 1.005 and 0.1 + 0.2 are not exact in binary; the JSON text is.
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("1.005"), Rounding::HalfAwayFromZero)->units(), 101);
    // Without a rounding mode the third decimal is refused, so from_json yields no value rather
    // than a rounded one.
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("1.005")), std::nullopt);
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("-0.005"), Rounding::HalfAwayFromZero)->units(), -1);
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("1000000000"))->units(), 100'000'000'000);
    // This integer is far beyond what int64 units at two decimals can hold, so no Money is
    // produced.
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("18446744073709551615")), std::nullopt);
    // A JSON string goes through the text parser, comma separator included.
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("\"7,25\""))->units(), 725);
    EXPECT_EQ(Money::from_json(nlohmann::json::parse("true")), std::nullopt);

    // The doubles 0.1 and 0.2 still become exactly 10 and 20 units, so the sum equals parsed
    // "0.30" and prints as "0.3".
    auto const sum = *Money::from_json(0.1) + *Money::from_json(0.2);
    EXPECT_EQ(sum, *Money::parse("0.30"));
    EXPECT_EQ(sum.to_json().dump(), "0.3");
}

TEST(DecimalTest, SumsStayExactAndRefuseToWrapAround)
{
    // A default Money starts at zero units.
    Money total;
    auto const share = *Money::parse("0.01");
    // 1000 additions of one unit stay exact: 1000 units, printed as "10" with no trailing zeros.
    for (int i = 0; i < 1000; ++i)
        total += share;
    EXPECT_EQ(total.units(), 1000);
    EXPECT_EQ(total.to_string(), "10");

    // top is INT64_MAX units, so adding one unit must fail: checked_add reports it as an empty
    // optional, and operator+ throws.
    auto const top = Money::from_units(INT64_MAX);
    EXPECT_EQ(top.checked_add(share), std::nullopt);
    EXPECT_THROW(top + share, std::overflow_error);
}

TEST(DecimalTest, FormatsTheShortestText)
{
    for (auto const& [units, decimals, text] : {
             // Trailing fractional zeros are dropped. INT64_MIN, whose magnitude has no positive
             // int64, still prints in full.
             std::tuple { std::int64_t { 1250 }, 2, "12.5" },
             std::tuple { std::int64_t { -1 }, 2, "-0.01" },
             std::tuple { std::int64_t { 0 }, 4, "0" },
             std::tuple { std::int64_t { 123'457 }, 4, "12.3457" },
             std::tuple { std::int64_t { INT64_MIN }, 2, "-92233720368547758.08" },
         })
        EXPECT_EQ(format_decimal(units, decimals), text);
    // decimal_json emits a JSON number with the same shortest digits, and a whole value gets no
    // fraction.
    EXPECT_EQ(decimal_json(1250, 2).dump(), "12.5");
    EXPECT_EQ(decimal_json(1200, 2).dump(), "12");
}

TEST(DecimalTest, ProductsRoundHalfAwayFromZero)
{
    // 12.345 m³ at 3.1415 lei/m³ = 38.7818175 lei.
    auto const amount = Money::product(*Quantity::parse("12.345"), *Tariff::parse("3.1415"));
    // 12.345 × 3.1415 = 38.7818175, which rounds to 38.78 at two decimals.
    EXPECT_EQ(amount->to_string(), "38.78");
    // 0.5 × -0.01 = -0.005, half a unit, which rounds away from zero to -1.
    auto const half = Money::product(*Quantity::parse("0.5"), *Tariff::parse("-0.01"));
    EXPECT_EQ(half->units(), -1);
    // A product too large for int64 units yields no Money instead of wrapping.
    EXPECT_EQ(Money::product(Quantity::from_units(INT64_MAX), Tariff::from_units(INT64_MAX)), std::nullopt);
}

}
}
