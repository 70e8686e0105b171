/*
 * Returns the peer address, unless it equals the configured proxy. In that case it returns the
 * last X-Forwarded-For entry with spaces and tabs trimmed, falling back to the peer when that
 * header is missing or its last entry is blank.
 */
#include "http/ClientAddress.h"

namespace treplinor::http {

std::string client_address(Request const& request, std::string const& trusted_proxy)
{
    if (trusted_proxy.empty() || request.remote_address != trusted_proxy)
        return request.remote_address;
    auto const forwarded = request.header("x-forwarded-for");
    if (!forwarded)
        return request.remote_address;
    auto const comma = forwarded->rfind(',');
    auto const last = comma == std::string::npos ? *forwarded : forwarded->substr(comma + 1);
    auto const first = last.find_first_not_of(" \t");
    if (first == std::string::npos)
        return request.remote_address;
    return last.substr(first, last.find_last_not_of(" \t") - first + 1);
}

}
