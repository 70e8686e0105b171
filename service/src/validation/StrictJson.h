#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace treplinor::validation {

// Why a body was refused before any field was read; the message is the one the client sees.
enum class BodyProblem {
    NotJsonType, // another Content-Type: a page elsewhere could post it without a preflight
    ByteOrderMark,
    DuplicateKey,
    Malformed,
};

// The media type of a Content-Type header is JSON (parameters such as charset allowed).
bool is_json_content_type(std::string_view content_type);

// Parses a body as one JSON value, refusing a leading byte-order mark and an object that repeats a key: two
// readers of the same body must never see different values.
std::optional<BodyProblem> parse_strict_json(std::string_view text, nlohmann::json& out);

}
