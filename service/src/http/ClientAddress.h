#pragma once

#include "http/Http.h"

#include <string>

namespace treplinor::http {

// The address a request came from: the peer, or, when the peer is the trusted proxy, the last address that proxy
// appended to X-Forwarded-For (the earlier ones are whatever the client chose to send).
std::string client_address(Request const& request, std::string const& trusted_proxy);

}
