#include "http/Paging.h"

#include "http/ApiError.h"

#include <algorithm>
#include <charconv>

namespace treplinor::http {

namespace {

std::int64_t whole_number(Request const& request, std::string const& name, std::int64_t fallback, ValidationErrors& errors)
{
    auto text = request.query_value(name);
    if (!text || text->empty())
        return fallback;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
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
    page.page = std::max<std::int64_t>(1, whole_number(request, "page", 1, errors));
    page.per_page = std::clamp<std::int64_t>(whole_number(request, "per_page", DEFAULT_PER_PAGE, errors), 1, MAX_PER_PAGE);
    if (!errors.empty())
        throw ApiError::validation(errors);
    return page;
}

Json paged_answer(Json data, PageRequest const& page, std::int64_t total)
{
    auto const count = static_cast<std::int64_t>(data.size());
    auto const last_page = std::max<std::int64_t>(1, (total + page.per_page - 1) / page.per_page);
    Json answer {
        { "current_page", page.page },
        { "last_page", last_page },
        { "per_page", page.per_page },
        { "total", total },
        { "from", count ? Json(page.offset() + 1) : Json(nullptr) },
        { "to", count ? Json(page.offset() + count) : Json(nullptr) },
    };
    answer["data"] = std::move(data);
    return answer;
}

}
