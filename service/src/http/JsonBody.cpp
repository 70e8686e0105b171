/*
 * Reads request bodies: parses the whole body as a JSON object, treating a whitespace-only body as
 * {}. It also reads string fields with type checks and parses strictly positive ids. Each failure
 * is thrown as an ApiError.
 */
#include "http/JsonBody.h"

#include "http/ApiError.h"

#include <charconv>

namespace treplinor::http {

Json json_object_body(Request const& request)
{
    if (request.body.find_first_not_of(" \t\r\n") == std::string::npos)
        return Json::object();
    // The non-throwing parse yields a discarded value on malformed JSON, which is then turned into
    // a 400.
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded())
        throw ApiError::bad_request("Corpul cererii nu este JSON valid.");
    if (!body.is_object())
        throw ApiError::bad_request("Corpul cererii trebuie să fie un obiect JSON.");
    return body;
}

std::optional<std::string> optional_string(Json const& body, std::string const& field)
{
    auto it = body.find(field);
    // A missing field and an explicit null both read as absent.
    if (it == body.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw ApiError::validation(field, "Valoarea trebuie să fie un text.");
    return it->get<std::string>();
}

std::optional<std::int64_t> parse_id(std::string const& text)
{
    std::int64_t value = 0;
    auto const* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "42" gives 42, while "", "0", "-3", "+5", "4x" and values beyond int64 all give nullopt.
    if (text.empty() || ec != std::errc() || ptr != end || value <= 0)
        return std::nullopt;
    return value;
}

}
