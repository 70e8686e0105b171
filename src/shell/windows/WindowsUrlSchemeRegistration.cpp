// Windows only; not part of the Linux build. Writes the per-user protocol
// registration described by windows_url_scheme_values() under
// HKEY_CURRENT_USER, so no administrator rights are needed.
#include "shell/windows/WindowsUrlSchemeRegistration.h"

#include "core/UrlSchemeRegistration.h"

#include <windows.h>

namespace Treplinor {

namespace {

std::wstring widen(std::string const& utf8)
{
    if (utf8.empty())
        return {};
    int size
        = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

bool write_value(RegistryValue const& value)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, widen(value.key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
            nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    auto const data = widen(value.data);
    auto const name = widen(value.name);
    // REG_SZ includes its terminating null in the size.
    auto const bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    LSTATUS status = RegSetValueExW(key, value.name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
        reinterpret_cast<BYTE const*>(data.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

}

bool register_url_scheme_in_registry(std::string_view scheme, std::string const& executable_utf8)
{
    bool all_written = true;
    for (auto const& value : windows_url_scheme_values(scheme, executable_utf8))
        all_written = write_value(value) && all_written;
    return all_written;
}

}
