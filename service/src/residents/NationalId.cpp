/*
 * Checks a personal code's shape and weighted check digit, and masks all but its last four
 * characters for display.
 */
#include "residents/NationalId.h"

#include <algorithm>
#include <array>

namespace treplinor::residents {

NationalIdProblem check_national_id(std::string_view cnp)
{
    if (cnp.size() != 13 || cnp.front() == '0'
        || !std::ranges::all_of(cnp, [](char c) { return c >= '0' && c <= '9'; }))
        return NationalIdProblem::Shape;
    static constexpr std::array<int, 12> WEIGHTS { 2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9 };
    int sum = 0;
    for (std::size_t i = 0; i < WEIGHTS.size(); ++i)
        sum += (cnp[i] - '0') * WEIGHTS[i];
    // A remainder of 10 maps to 1: a weighted sum of 43 leaves 10, so the thirteenth digit must be
    // 1.
    int const check = sum % 11 == 10 ? 1 : sum % 11;
    return check == cnp[12] - '0' ? NationalIdProblem::None : NationalIdProblem::CheckDigit;
}

std::string masked_national_id(std::string_view cnp)
{
    std::string masked;
    // A 13-character code gives nine bullets and the last four characters; four or fewer
    // characters come back whole.
    std::size_t const hidden = cnp.size() > 4 ? cnp.size() - 4 : 0;
    for (std::size_t i = 0; i < hidden; ++i)
        masked += "•";
    masked += cnp.substr(hidden);
    return masked;
}

}
