/*
 * Registers a program as the current user's handler of a URL scheme on freedesktop systems.
 * xdg_folders resolves the data and config bases from the environment;
 * register_url_scheme_for_user then writes the desktop entry, the app icons under the hicolor
 * theme and the default in mimeapps.list, in that order, returning the first failure. Every write
 * goes through store, which leaves files whose content already matches untouched.
 */
#include "shell/xdg/XdgUrlSchemeRegistration.h"

#include "bridge/WriteFile.h"
#include "core/AppIcons.h"
#include "core/UrlSchemeRegistration.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Treplinor {

namespace {

// Example: with XDG_DATA_HOME unset or set to "rel/dir" and HOME="/home/u", the result is
// "/home/u/.local/share"; an empty or unset HOME gives no folder at all.
std::optional<std::string> base_directory(
    EnvironmentLookup const& environment, char const* variable, char const* home_fallback)
{
    // Relative values are invalid and must be ignored.
    if (auto value = environment(variable); value && value->starts_with('/'))
        return *value;
    if (auto home = environment("HOME"); home && !home->empty())
        return *home + "/" + home_fallback;
    return std::nullopt;
}

// Returns nothing when the file cannot be opened, so a file that does not exist yet compares
// unequal to any text and gets written.
std::optional<std::string> read_text(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Bytes bytes_of(std::string const& text) { return Bytes(text.begin(), text.end()); }

// Rewrites only when the content differs, so an unchanged registration
// touches nothing at start.
std::optional<std::string> store(std::filesystem::path const& path, std::string const& text)
{
    // An empty optional never equals a string, so an unreadable or absent file always falls
    // through to the write.
    if (read_text(path) == text)
        return std::nullopt;
    std::error_code error;
    // Existing directories are not an error here; only a real failure to create one stops the
    // write.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return error.message();
    // The failure text from replace_file is prefixed with the path so the caller can tell which of
    // the several files failed.
    if (auto failure = replace_file(path, bytes_of(text)))
        return path.string() + ": " + *failure;
    return std::nullopt;
}

}

std::optional<XdgFolders> xdg_folders(EnvironmentLookup const& environment)
{
    auto data = base_directory(environment, "XDG_DATA_HOME", ".local/share");
    auto config = base_directory(environment, "XDG_CONFIG_HOME", ".config");
    if (!data || !config)
        return std::nullopt;
    return XdgFolders { std::move(*data), std::move(*config) };
}

std::optional<std::string> register_url_scheme_for_user(
    XdgFolders const& folders, std::string_view scheme, std::string_view executable)
{
    // No entry comes back when the executable's path cannot be expressed in a desktop entry, and
    // nothing is written in that case.
    auto entry = scheme_handler_desktop_entry(scheme, executable);
    if (!entry)
        return std::string("the program's path cannot be written into a desktop entry");
    std::filesystem::path const applications = std::filesystem::path(folders.data_home) / "applications";
    if (auto failure = store(applications / SCHEME_HANDLER_DESKTOP_FILE, *entry))
        return failure;
    // The entry's Icon= names the icon in the user's theme folder.
    for (auto const& icon : app_icons()) {
        auto const size = std::to_string(icon.size);
        // For a 48-pixel icon this builds "48x48", giving data_home/icons/hicolor/48x48/apps/<icon
        // name>.png.
        auto const path = std::filesystem::path(folders.data_home) / "icons/hicolor" / (size + "x").append(size)
            / "apps" / (std::string(APP_ICON_NAME) + ".png");
        if (auto failure = store(path, std::string(icon.png.begin(), icon.png.end())))
            return failure;
    }

    std::filesystem::path mimeapps = std::filesystem::path(folders.config_home) / "mimeapps.list";
    std::error_code error;
    // Kept in a dotfiles folder behind a link: edit the file, keep the link.
    if (std::filesystem::is_symlink(mimeapps, error)) {
        // canonical resolves the whole chain of links to the final file, so the edit lands in the
        // target and the link itself is left in place.
        mimeapps = std::filesystem::canonical(mimeapps, error);
        if (error)
            return error.message();
    }
    // A file we cannot read is not overwritten: the user's other defaults would be lost.
    std::string current;
    // A missing list starts from empty text, so the new file holds only this scheme's default.
    if (std::filesystem::exists(mimeapps, error)) {
        auto text = read_text(mimeapps);
        if (!text)
            return mimeapps.string() + ": cannot be read";
        current = std::move(*text);
    }
    // The merged text passes through store, so a list that already names this handler is not
    // rewritten.
    return store(mimeapps, with_default_scheme_handler(current, scheme, SCHEME_HANDLER_DESKTOP_FILE));
}

}
