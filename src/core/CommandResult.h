#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <variant>

namespace Treplinor {

// A command is answered once: with its JSON result (null for none) or with a
// rejection text, which the page's promise rejects with.
struct Rejection {
    std::string text;
};

using CommandResult = std::variant<nlohmann::json, Rejection>;

}
