/*
 * Reads typed values out of a command's JSON arguments. Each reader returns either the value or an
 * ArgumentError that names the command and key. All readers share find_argument, which treats a
 * non-object, an absent key and a null value alike as missing. Only the optional-milliseconds
 * reader accepts a missing value.
 */
#include "core/CommandArguments.h"

#include <limits>

namespace Treplinor {

namespace {

ArgumentError argument_error(std::string_view command, std::string_view key, std::string_view reason)
{
    return ArgumentError { "invalid args `" + std::string(key) + "` for command `" + std::string(command)
        + "`: " + std::string(reason) };
}

nlohmann::json const* find_argument(nlohmann::json const& args, std::string_view key)
{
    if (!args.is_object())
        return nullptr;
    auto found = args.find(key);
    // Null counts as absent, so a page that sends null for a required key gets the missing-key
    // error rather than a type error.
    return found == args.end() || found->is_null() ? nullptr : &*found;
}

std::string missing(std::string_view command, std::string_view key)
{
    return "command " + std::string(command) + " missing required key " + std::string(key);
}

}

ArgumentResult<bool> read_bool_argument(nlohmann::json const& args, std::string_view command, std::string_view key)
{
    auto const* value = find_argument(args, key);
    if (!value)
        return argument_error(command, key, missing(command, key));
    if (!value->is_boolean())
        return argument_error(command, key, "expected a boolean, got " + value->dump());
    return value->get<bool>();
}

ArgumentResult<std::int64_t> read_int64_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key)
{
    auto const* value = find_argument(args, key);
    if (!value)
        return argument_error(command, key, missing(command, key));
    // The JSON parser stores non-negative integers as unsigned, so both kinds are checked. Values
    // of 2^63 and above are rejected rather than wrapped, and a fractional number such as 1.5
    // fails both tests.
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<std::int64_t>();
    if (value->is_number_unsigned() && value->get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
        return static_cast<std::int64_t>(value->get<std::uint64_t>());
    return argument_error(command, key, "expected a 64-bit integer, got " + value->dump());
}

ArgumentResult<std::string> read_string_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key)
{
    auto const* value = find_argument(args, key);
    if (!value)
        return argument_error(command, key, missing(command, key));
    if (!value->is_string())
        return argument_error(command, key, "expected a string, got " + value->dump());
    return value->get<std::string>();
}

ArgumentResult<std::uint64_t> read_channel_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key)
{
    auto const* value = find_argument(args, key);
    if (!value)
        return argument_error(command, key, missing(command, key));
    // The id must be an unsigned JSON integer, so a negative or fractional id is refused; contains
    // is checked first so the lookups below always find the key.
    if (!value->is_object() || !value->contains("__channel__") || !(*value)["__channel__"].is_number_unsigned())
        return argument_error(command, key, "expected a channel, got " + value->dump());
    return (*value)["__channel__"].get<std::uint64_t>();
}

ArgumentResult<std::optional<std::chrono::milliseconds>> read_optional_milliseconds_argument(
    nlohmann::json const& args, std::string_view command, std::string_view key)
{
    auto const* value = find_argument(args, key);
    if (!value)
        return std::optional<std::chrono::milliseconds> {};
    // Accepts any number from 0 to 1e12, fractions included, and the cast truncates, so 2.9 gives
    // 2 ms. The upper bound keeps the value well inside int64.
    if (!value->is_number() || value->get<double>() < 0 || value->get<double>() > 1e12)
        return argument_error(command, key, "expected a number of milliseconds, got " + value->dump());
    return std::optional { std::chrono::milliseconds(static_cast<std::int64_t>(value->get<double>())) };
}

}
