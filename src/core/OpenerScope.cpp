/*
 * Admits mailto URLs, and http or https URLs only when they have a non-empty host.
 */
#include "core/OpenerScope.h"

#include "core/Url.h"

namespace Treplinor {

bool in_opener_scope(std::string_view url)
{
    auto parsed = parse_url(url);
    if (!parsed)
        return false;
    if (parsed->scheme == "http" || parsed->scheme == "https")
        return parsed->has_authority && !parsed->host.empty();
    return parsed->scheme == "mailto";
}

}
