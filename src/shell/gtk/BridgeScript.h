#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

inline constexpr std::string_view MESSAGE_HANDLER_NAME = "treplinor";
inline constexpr std::string_view IPC_SCHEME = "ipc";

// The page side of the bridge, injected into the top frame before any page
// script: `window.__TREPLINOR_HOST__` with invoke, listen, Channel and the
// dispatch function the host calls. Only installed on the given origins;
// `token` is kept in its closure, out of reach of other frames.
std::string bridge_script(std::vector<std::string> const& allowed_origins, std::string const& token);

}
