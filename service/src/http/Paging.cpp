/*
 * Reads the page and per_page query parameters and writes the JSON envelope of a paged answer.
 * page_request collects problems with both parameters before throwing one validation error, then
 * clamps the values. paged_answer and append_page_meta build the envelope as text, placing the
 * meta fields after the rows.
 */
#include "http/Paging.h"

#include "http/ApiError.h"
#include "http/JsonText.h"

#include <algorithm>
#include <charconv>

namespace treplinor::http {

namespace {

std::int64_t whole_number(
    Request const& request, std::string const& name, std::int64_t fallback, ValidationErrors& errors)
{
    auto text = request.query_value(name);
    // An absent or empty parameter takes the fallback without recording an error.
    if (!text || text->empty())
        return fallback;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // Trailing text such as "5a", or a value beyond int64, counts as not a number.
    if (ec != std::errc() || ptr != text->data() + text->size()) {
        errors.add(name, "Valoarea trebuie să fie un număr întreg.");
        return fallback;
    }
    return value;
}

}

PageRequest page_request(Request const& request)
{
    ValidationErrors errors;
    PageRequest page;
    // page=0 or page=-4 becomes 1; per_page=5000 becomes 1000, and per_page=0 becomes 1.
    page.page = std::max<std::int64_t>(1, whole_number(request, "page", 1, errors));
    page.per_page
        = std::clamp<std::int64_t>(whole_number(request, "per_page", DEFAULT_PER_PAGE, errors), 1, MAX_PER_PAGE);
    // Both parameters are checked before throwing, so one answer reports every bad one.
    if (!errors.empty())
        throw ApiError::validation(errors);
    return page;
}

std::string paged_answer(
    std::string const& rows_array, std::int64_t row_count, PageRequest const& page, std::int64_t total)
{
    std::string answer;
    answer.reserve(rows_array.size() + 160);
    answer += "{\"data\":";
    answer += rows_array;
    append_page_meta(answer, row_count, page, total);
    return answer;
}

void append_page_meta(std::string& answer, std::int64_t row_count, PageRequest const& page, std::int64_t total)
{
    // Ceiling division with a floor of 1: total 51 with per_page 25 gives (51+24)/25 = 3, and
    // total 0 gives 1.
    auto const last_page = std::max<std::int64_t>(1, (total + page.per_page - 1) / page.per_page);
    auto const number = [&](char const* key, std::int64_t value) {
        answer += key;
        append_json_integer(answer, value);
    };
    number(",\"current_page\":", page.page);
    number(",\"last_page\":", last_page);
    number(",\"per_page\":", page.per_page);
    number(",\"total\":", total);
    // from and to are the 1-based positions of this page's rows. Page 3 with per_page 25 and one
    // row gives from 51 and to 51; an empty page gives null for both.
    if (row_count) {
        number(",\"from\":", page.offset() + 1);
        number(",\"to\":", page.offset() + row_count);
    } else {
        answer += ",\"from\":null,\"to\":null";
    }
    answer += "}";
}

}
