#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Treplinor {

// The shell's argument error: the command is rejected, nothing is changed.
struct ArgumentError {
    std::string text;
};

template<typename T>
using ArgumentResult = std::variant<T, ArgumentError>;

ArgumentResult<bool> read_bool_argument(nlohmann::json const& args, std::string_view command, std::string_view key);

// A JSON number without fraction within the signed 64-bit range.
ArgumentResult<std::int64_t> read_int64_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key);

ArgumentResult<std::string> read_string_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key);

// A page-side channel, passed as {"__channel__": id}: the id its messages go to.
ArgumentResult<std::uint64_t> read_channel_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key);

// A duration in milliseconds that may be left out (or null).
ArgumentResult<std::optional<std::chrono::milliseconds>> read_optional_milliseconds_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key);

}
