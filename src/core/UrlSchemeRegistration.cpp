/*
 * Builds the per-user link-scheme registration: the Windows registry values, a desktop entry
 * naming the executable as the handler, and an edited mimeapps text that makes that entry the
 * scheme's default. The mimeapps edit walks the text line by line and keeps every line it does not
 * own. It replaces an existing key for the scheme inside [Default Applications], or else adds the
 * key at the end of that group or in a new group.
 */
#include "core/UrlSchemeRegistration.h"

#include "core/AppIcons.h"
#include "core/AppIdentity.h"

#include <algorithm>

namespace Treplinor {

namespace {

constexpr std::string_view DEFAULT_APPLICATIONS = "[Default Applications]";

// An Exec argument: double-quoted, with the characters that stay special
// inside quotes backslash-escaped; then the string-value escape of the
// backslash itself, and "%" doubled so it is not a field code.
std::string quoted_exec_argument(std::string_view argument)
{
    // The first pass escapes characters for the quoted argument and the second escapes for the
    // string value, so a path containing "50%" ends up with "50%%" inside the quotes.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '%')
            escaped += "%%";
        else
            escaped += c;
    }
    return escaped;
}

std::string_view trimmed(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

bool is_key_line(std::string_view line, std::string_view key)
{
    line = trimmed(line);
    if (!line.starts_with(key))
        return false;
    return trimmed(line.substr(key.size())).starts_with('=');
}

std::vector<std::string_view> split_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}

std::vector<RegistryValue> windows_url_scheme_values(std::string_view scheme, std::string_view executable)
{
    std::string const key = "Software\\Classes\\" + std::string(scheme);
    std::string const exe(executable);
    // "%1" is replaced by the link when the command runs; the quotes keep a link containing spaces
    // as one argument.
    return {
        { key, "", "URL:" + std::string(scheme) + " protocol" },
        { key, "URL Protocol", "" },
        { key + "\\DefaultIcon", "", exe + ",0" },
        { key + "\\shell\\open\\command", "", "\"" + exe + "\" \"%1\"" },
    };
}

std::optional<std::string> scheme_handler_desktop_entry(std::string_view scheme, std::string_view executable)
{
    // Each key of the entry is one line, so a path with a newline or other control byte cannot be
    // written and yields nothing.
    if (std::ranges::any_of(executable, [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
        return std::nullopt;
    std::string entry = "[Desktop Entry]\n";
    entry += "Type=Application\n";
    entry += "Name=" + std::string(APP_IDENTITY.product_name) + "\n";
    entry += "Comment=" + std::string(APP_IDENTITY.package_description) + "\n";
    // "%u" is the field code the launcher replaces with the single URL being opened.
    entry += "Exec=" + quoted_exec_argument(executable) + " %u\n";
    entry += "Icon=" + std::string(APP_ICON_NAME) + "\n";
    entry += "Terminal=false\n";
    // Only the link handler: the program's own menu entry, if any, stays the one shown.
    entry += "NoDisplay=true\n";
    entry += "MimeType=x-scheme-handler/" + std::string(scheme) + ";\n";
    return entry;
}

std::string with_default_scheme_handler(
    std::string_view mimeapps, std::string_view scheme, std::string_view desktop_file)
{
    std::string const key = "x-scheme-handler/" + std::string(scheme);
    std::string const entry = key + "=" + std::string(desktop_file);

    std::string result;
    bool in_defaults = false;
    bool written = false;
    // Where a new key goes: after the group's last line that is not blank.
    std::size_t group_end = 0;
    // Inserting at group_end instead of appending places the new key before any blank lines that
    // separate the group from the next header.
    auto add_at_group_end = [&] {
        result.insert(group_end, entry + "\n");
        written = true;
    };
    for (auto line : split_lines(mimeapps)) {
        auto const bare = trimmed(line);
        // A header closes the current group. If that group was [Default Applications] and no key
        // has been written yet, the key is placed there before the header line is copied.
        if (bare.starts_with('[')) {
            if (in_defaults && !written)
                add_at_group_end();
            in_defaults = bare == DEFAULT_APPLICATIONS;
        } else if (in_defaults && is_key_line(line, key)) {
            if (!written)
                result += entry + "\n";
            written = true;
            group_end = result.size();
            continue;
        }
        result += std::string(line) + "\n";
        if (in_defaults && !bare.empty())
            group_end = result.size();
    }
    if (in_defaults && !written)
        add_at_group_end();
    // When no such group existed, a new one is appended after a blank line. For example, "[Added
    // Associations]\n" becomes that line, a blank line, the header and the key.
    if (!written) {
        if (!result.empty() && !result.ends_with("\n\n"))
            result += "\n";
        result += std::string(DEFAULT_APPLICATIONS) + "\n" + entry + "\n";
    }
    return result;
}

}
