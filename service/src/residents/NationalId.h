#pragma once

#include <string>
#include <string_view>

namespace treplinor::residents {

enum class NationalIdProblem {
    None,
    Shape, // not 13 digits, or a leading 0
    CheckDigit,
};

// A Romanian personal numeric code: 13 digits, the last one the weighted check digit of the first twelve.
NationalIdProblem check_national_id(std::string_view cnp);

// Every character but the last four as "•", for readers who do not manage residents.
std::string masked_national_id(std::string_view cnp);

}
