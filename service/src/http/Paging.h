#pragma once

#include "http/Http.h"

#include <cstdint>

namespace treplinor::http {

struct PageRequest {
    std::int64_t page = 1;
    std::int64_t per_page = 25;
    std::int64_t offset() const { return (page - 1) * per_page; }
};

inline constexpr std::int64_t DEFAULT_PER_PAGE = 25;
// The apartment switcher asks for 999 at once; anything above the bound is served as the bound.
inline constexpr std::int64_t MAX_PER_PAGE = 1000;

// Reads "page" and "per_page"; non-numbers are a 422, out-of-range values are clamped.
PageRequest page_request(Request const& request);

// {data, current_page, last_page, per_page, total, from, to}, with the rows given as a JSON array text.
std::string paged_answer(
    std::string const& rows_array, std::int64_t row_count, PageRequest const& page, std::int64_t total);

// Writes what follows the rows of a paged answer whose text so far is `{"data":[...]`, so a large list is not
// copied into a second string.
void append_page_meta(std::string& answer, std::int64_t row_count, PageRequest const& page, std::int64_t total);

}
