#pragma once

#include <string>
#include <string_view>

namespace Treplinor {

// Decodes %XX sequences; a malformed one is kept as written, as browsers do.
std::string percent_decode(std::string_view text);

}
