#pragma once

#include "bridge/CommandRouter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

// Where a command came from, as the transport saw it.
struct BridgeSender {
    // The origin the request claims: its Origin header, or the page's origin.
    std::string origin;
    // The origin of the document shown in the window's top frame.
    std::string top_page_origin;
    // False when the transport knows the request came from a frame inside the page.
    bool top_frame { true };
};

// Decides whether a command of the page reaches the router: only the top
// frame of an allowed origin that shows this run's token, with a well-formed
// command; the router then applies the window's permission set. Every
// transport of the bridge hands its requests here and only wires the answer.
class BridgeGate {
public:
    BridgeGate(CommandRouter const& router, std::vector<std::string> allowed_origins, std::string token);

    // A fresh per-run token: 128 random bits in hex.
    static std::string new_token();

    std::string const& token() const { return m_token; }
    std::vector<std::string> const& allowed_origins() const { return m_allowed_origins; }
    bool is_allowed_origin(std::string_view origin) const;

    // A JSON command `{"token": …, "cmd": …, "args": {…}}`; `text` is empty
    // when the message was not a string at all.
    void submit_message(std::optional<std::string_view> text, BridgeSender const& sender, Reply reply) const;
    // A raw-bytes command: its name is the request path without the leading
    // "/", percent-encoded; the token travels in a header.
    void submit_bytes(std::string_view path, RawArguments arguments, BridgeSender const& sender, Reply reply) const;

private:
    bool is_trusted(BridgeSender const& sender, std::string_view presented_token) const;

    CommandRouter const& m_router;
    std::vector<std::string> m_allowed_origins;
    std::string m_token;
};

// The texts a refused page sees; the same for every sender refusal, so a
// foreign page learns nothing about which check failed.
inline constexpr std::string_view REFUSED_PAGE = "command refused: the page is not the application";
inline constexpr std::string_view MALFORMED_COMMAND = "malformed command";
// Header that carries the token of a raw-bytes command.
inline constexpr std::string_view TOKEN_HEADER = "x-treplinor-token";

// "scheme://host[:port]" of an absolute URL; empty when it has none.
std::string origin_of_url(std::string_view url);

}
