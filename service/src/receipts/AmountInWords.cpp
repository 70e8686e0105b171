/*
 * Writes an amount of bani in Romanian words. amount_in_words splits the amount into lei and bani,
 * and count_with_noun breaks each count into billions, millions, thousands and a rest. counted and
 * below_thousand spell each part in the gender its noun needs, and needs_de decides where "de"
 * joins a count to its noun.
 */
#include "receipts/AmountInWords.h"

#include <array>

namespace treplinor::receipts {

namespace {

// The grammatical gender of what is counted: lei and bani are masculine, thousands ("mii") feminine, millions
// neuter. It decides "unu"/"una" and "doi"/"două".
enum class Gender { Masculine, Feminine, Neuter };

constexpr std::array<char const*, 10> UNITS { "zero", "unu", "doi", "trei", "patru", "cinci", "șase", "șapte", "opt",
    "nouă" };
constexpr std::array<char const*, 10> TEENS { "zece", "unsprezece", "doisprezece", "treisprezece", "paisprezece",
    "cincisprezece", "șaisprezece", "șaptesprezece", "optsprezece", "nouăsprezece" };
constexpr std::array<char const*, 10> TENS { "", "", "douăzeci", "treizeci", "patruzeci", "cincizeci", "șaizeci",
    "șaptezeci", "optzeci", "nouăzeci" };

// Only 1 and 2 change with gender: feminine gives "una" and "două", neuter gives "unu" and "două".
std::string unit_word(std::int64_t digit, Gender gender)
{
    if (digit == 1)
        return gender == Gender::Feminine ? "una" : "unu";
    if (digit == 2)
        return gender == Gender::Masculine ? "doi" : "două";
    return UNITS[static_cast<std::size_t>(digit)];
}

// 1 … 999 as a count inside a larger number (never the lone "un"/"o" before a noun).
std::string below_thousand(std::int64_t n, Gender gender)
{
    std::string words;
    auto const hundreds = n / 100;
    auto const rest = n % 100;
    if (hundreds == 1)
        words = "o sută";
    else if (hundreds == 2)
        words = "două sute";
    else if (hundreds > 2)
        words = std::string(UNITS[static_cast<std::size_t>(hundreds)]) + " sute";
    if (rest == 0)
        return words;
    if (!words.empty())
        words += ' ';
    if (rest < 10)
        return words + unit_word(rest, gender);
    // Twelve is the only teen that agrees in gender, so 12 thousands reads "douăsprezece mii".
    if (rest < 20) {
        if (rest == 12 && gender != Gender::Masculine)
            return words + "douăsprezece";
        return words + TEENS[static_cast<std::size_t>(rest - 10)];
    }
    // For 20 to 99: 47 masculine gives "patruzeci și șapte", while 40 stops after the tens word.
    words += TENS[static_cast<std::size_t>(rest / 10)];
    if (rest % 10 != 0)
        words += " și " + unit_word(rest % 10, gender);
    return words;
}

// "de" joins a count to its noun when the count's last two digits are 00 (from 100 on) or 20 to 99.
bool needs_de(std::int64_t n)
{
    auto const last_two = n % 100;
    return last_two >= 20 || (last_two == 0 && n >= 100);
}

std::string counted(std::int64_t n, Gender gender, char const* one, char const* many)
{
    // A single thousand, million or billion uses its own form, such as "o mie".
    if (n == 1)
        return one;
    // 2 000 gives "două mii", and 20 000 gives "douăzeci de mii".
    return below_thousand(n, gender) + (needs_de(n) ? " de " : " ") + many;
}

// A whole count of lei or bani followed by its noun.
std::string count_with_noun(std::int64_t n, char const* singular, char const* plural)
{
    // Zero and one take the noun directly; every other count is spelled in groups of three digits.
    if (n == 0)
        return std::string("zero ") + plural;
    if (n == 1)
        return std::string("un ") + singular;
    std::string words;
    auto append = [&words](std::string const& part) {
        if (part.empty())
            return;
        if (!words.empty())
            words += ' ';
        words += part;
    };
    auto const billions = n / 1'000'000'000;
    auto const millions = n / 1'000'000 % 1000;
    auto const thousands = n / 1000 % 1000;
    auto const rest = n % 1000;
    if (billions > 0)
        append(counted(billions, Gender::Neuter, "un miliard", "miliarde"));
    if (millions > 0)
        append(counted(millions, Gender::Neuter, "un milion", "milioane"));
    if (thousands > 0)
        append(counted(thousands, Gender::Feminine, "o mie", "mii"));
    if (rest > 0)
        append(below_thousand(rest, Gender::Masculine));
    // needs_de looks at the whole count. 1 234 567 ends in 67 and becomes "un milion două sute
    // treizeci și patru de mii cinci sute șaizeci și șapte de lei", while 101 stays "o sută unu
    // lei".
    return words + (needs_de(n) ? " de " : " ") + plural;
}

}

std::string amount_in_words(std::int64_t bani)
{
    if (bani < 0)
        bani = -bani;
    auto const lei = bani / 100;
    auto const cents = bani % 100;
    // 2105 bani is 21 lei and 5 bani, written "douăzeci și unu de lei și cinci bani"; a whole
    // amount, or one under a leu, leaves out the zero part.
    if (cents == 0)
        return count_with_noun(lei, "leu", "lei");
    if (lei == 0)
        return count_with_noun(cents, "ban", "bani");
    return count_with_noun(lei, "leu", "lei") + " și " + count_with_noun(cents, "ban", "bani");
}

}
