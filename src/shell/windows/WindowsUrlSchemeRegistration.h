#pragma once

#include <string>
#include <string_view>

namespace Treplinor {

// Windows only. Makes the executable (its full path, UTF-8) the current
// user's handler of the scheme; false when a value could not be written.
bool register_url_scheme_in_registry(std::string_view scheme, std::string const& executable_utf8);

}
