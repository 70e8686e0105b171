#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

// One value the Windows registration writes under HKEY_CURRENT_USER.
struct RegistryValue {
    std::string key; // e.g. "Software\\Classes\\treplinor\\DefaultIcon"
    std::string name; // empty: the key's default value
    std::string data; // REG_SZ

    bool operator==(RegistryValue const&) const = default;
};

// The per-user protocol registration: the scheme's key with its default
// value and the empty "URL Protocol" marker, the icon, and the command that
// starts the executable with the link as its only argument.
std::vector<RegistryValue> windows_url_scheme_values(std::string_view scheme, std::string_view executable);

// The per-user desktop entry that makes the executable the handler of
// "x-scheme-handler/<scheme>". Empty when the path cannot be written into a
// desktop entry (control characters).
std::optional<std::string> scheme_handler_desktop_entry(std::string_view scheme, std::string_view executable);

// `mimeapps` with `desktop_file` as the default handler of the scheme in its
// [Default Applications] group; every other line is kept as it was.
std::string with_default_scheme_handler(
    std::string_view mimeapps, std::string_view scheme, std::string_view desktop_file);

}
