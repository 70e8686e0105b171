/*
 * Decides whether a body may be read as JSON and parses it strictly. The media type must be
 * exactly application/json, ignoring case, blanks and parameters. The parser refuses a leading
 * byte-order mark, malformed text, and an object that repeats a key.
 */
#include "validation/StrictJson.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace treplinor::validation {

using nlohmann::json;

bool is_json_content_type(std::string_view content_type)
{
    // Parameters after ';' are dropped and the rest is trimmed and lowercased: "Application/JSON;
    // charset=utf-8" passes, "application/json-patch" does not.
    auto const media = content_type.substr(0, content_type.find(';'));
    auto const first = media.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return false;
    auto const trimmed = media.substr(first, media.find_last_not_of(" \t") - first + 1);
    std::string lowered(trimmed);
    std::ranges::transform(
        lowered, lowered.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered == "application/json";
}

std::optional<BodyProblem> parse_strict_json(std::string_view text, json& out)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        return BodyProblem::ByteOrderMark;
    // Each open object gets its own key set on this stack, so {"a":{"a":1}} is accepted while
    // {"a":1,"a":2} is flagged.
    std::vector<std::set<std::string>> open_objects;
    bool duplicate = false;
    json::parser_callback_t const watch_keys = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
            open_objects.emplace_back();
            break;
        case json::parse_event_t::object_end:
            if (!open_objects.empty())
                open_objects.pop_back();
            break;
        case json::parse_event_t::key:
            if (!open_objects.empty() && !open_objects.back().insert(parsed.get<std::string>()).second)
                duplicate = true;
            break;
        default:
            break;
        }
        // Returning true keeps every value; the callback only watches keys.
        return true;
    };
    out = json::parse(text, watch_keys, false);
    // Malformed is checked first, because a duplicate seen before a syntax error is still reported
    // as malformed.
    if (out.is_discarded())
        return BodyProblem::Malformed;
    if (duplicate)
        return BodyProblem::DuplicateKey;
    return std::nullopt;
}

}
