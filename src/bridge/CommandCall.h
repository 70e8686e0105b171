#pragma once

#include "core/CommandResult.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Treplinor {

using Bytes = std::vector<unsigned char>;

// Raw-bytes form of a call: the body as sent, with text headers (names in
// lower case).
struct RawArguments {
    Bytes body;
    std::map<std::string, std::string> headers;

    std::optional<std::string_view> header(std::string const& name) const
    {
        auto found = headers.find(name);
        if (found == headers.end())
            return std::nullopt;
        return found->second;
    }
};

struct CommandCall {
    std::string name;
    std::variant<nlohmann::json, RawArguments> arguments;
};

// Called exactly once, from any thread; the transport takes the answer back
// to the page on its own thread.
using Reply = std::function<void(CommandResult)>;

}
