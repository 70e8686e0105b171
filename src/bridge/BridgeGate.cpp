/*
 * Guards the bridge between the page and the command router. Both entry points first check the
 * sender: it must be the top frame, its origin must be on the allowed list and equal to the top
 * page's origin, and it must present this run's token. Only after that is the command's shape
 * checked, and then the call goes to CommandRouter::dispatch with the reply handed over. Refusals
 * reply at once and never reach the router. JSON messages carry the token inside the message,
 * while raw-bytes calls carry it in TOKEN_HEADER, which is removed before dispatch.
 */
#include "bridge/BridgeGate.h"

#include "core/PercentDecode.h"
#include "core/Url.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace Treplinor {

namespace {

// Same length and bytes, without stopping at the first difference.
bool equal_in_constant_time(std::string_view a, std::string_view b)
{
    // Different lengths return at once; only inputs of equal length are compared in full.
    if (a.size() != b.size())
        return false;
    // The XORs are OR-ed together, so any differing bit leaves the result non-zero.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}

std::string origin_of_url(std::string_view url)
{
    auto parsed = parse_url(url);
    if (!parsed || !parsed->has_authority)
        return {};
    return parsed->scheme + "://" + parsed->host + (parsed->port ? ":" + *parsed->port : "");
}

BridgeGate::BridgeGate(CommandRouter const& router, std::vector<std::string> allowed_origins, std::string token)
    : m_router(router)
    , m_allowed_origins(std::move(allowed_origins))
    , m_token(std::move(token))
{ }

std::string BridgeGate::new_token()
{
    std::random_device random;
    std::string token;
    // Four draws, each printed as exactly eight zero-padded hex digits, make a 32-character token.
    // The ninth byte of part holds the terminator.
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random()));
        token += part;
    }
    return token;
}

bool BridgeGate::is_allowed_origin(std::string_view origin) const
{
    // An empty origin never passes, even if the list holds an empty entry.
    return !origin.empty() && std::ranges::find(m_allowed_origins, origin) != m_allowed_origins.end();
}

// The script only installs itself in the top frame of the allowed origins;
// the top page is checked again in case another page ever got there.
bool BridgeGate::is_trusted(BridgeSender const& sender, std::string_view presented_token) const
{
    // An empty m_token refuses every sender, so a gate built without a token lets nothing through.
    return sender.top_frame && is_allowed_origin(sender.origin) && sender.origin == sender.top_page_origin
        && !m_token.empty() && equal_in_constant_time(presented_token, m_token);
}

void BridgeGate::submit_message(std::optional<std::string_view> text, BridgeSender const& sender, Reply reply) const
{
    // A missing text gives null, which has neither a token nor a shape, so it is refused.
    auto message = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    auto const shaped = message.is_object() && message.contains("cmd") && message["cmd"].is_string()
        && !message["cmd"].get_ref<std::string const&>().empty()
        && (!message.contains("args") || message["args"].is_object());
    // The token is read even from a badly shaped message. A non-string token counts as empty and
    // fails the check.
    auto const token = message.is_object() ? message.value("token", nlohmann::json()) : nlohmann::json();
    // Sender first: a foreign page is told nothing about its message.
    if (!is_trusted(sender, token.is_string() ? token.get_ref<std::string const&>() : std::string_view {})) {
        reply(Rejection { std::string(REFUSED_PAGE) });
        return;
    }
    // A well-shaped command is an object with a non-empty string cmd and, optionally, an object
    // args.
    if (!shaped) {
        reply(Rejection { std::string(MALFORMED_COMMAND) });
        return;
    }
    // args defaults to an empty object.
    CommandCall call { message["cmd"].get<std::string>(), message.value("args", nlohmann::json::object()) };
    m_router.dispatch(std::move(call), std::move(reply));
}

void BridgeGate::submit_bytes(
    std::string_view path, RawArguments arguments, BridgeSender const& sender, Reply reply) const
{
    // A missing header yields an empty token, which is refused.
    if (!is_trusted(sender, arguments.header(std::string(TOKEN_HEADER)).value_or(std::string_view {}))) {
        reply(Rejection { std::string(REFUSED_PAGE) });
        return;
    }
    // The path needs a slash and at least one more character, so "/" alone is malformed.
    if (!path.starts_with('/') || path.size() < 2) {
        reply(Rejection { std::string(MALFORMED_COMMAND) });
        return;
    }
    // The token has done its work; no command sees it.
    arguments.headers.erase(std::string(TOKEN_HEADER));
    // The slash is dropped before percent-decoding, so "/a%20b" becomes the name "a b".
    m_router.dispatch(CommandCall { percent_decode(path.substr(1)), std::move(arguments) }, std::move(reply));
}

}
