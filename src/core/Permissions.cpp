/*
 * Holds the main window's permission set as a fixed table of service names, each with the
 * operations it grants, and checks incoming command names against it. check_access lets the host's
 * own commands through first and then splits the rest with parse_platform_command. A service that
 * is listed answers Granted or NotAllowed according to its operation list; a service that is not
 * listed is NotAllowed. The two text builders produce the rejection messages for NotAllowed and
 * NotFound.
 */
#include "core/Permissions.h"

#include "core/CommandName.h"

#include <algorithm>
#include <array>

namespace Treplinor {

namespace {

using namespace std::string_view_literals;

// These are compared as whole command strings before any parsing, so these three names never reach
// the grant table.
constexpr std::array OWN_COMMANDS { "set_payment_embed"sv, "save_file"sv, "open_bytes"sv };

// Each array lists the operation names for one service. The same name, such as "new" or
// "set_icon", may appear under several services because the lookup always matches the service
// first.
constexpr std::array APP { "version"sv, "name"sv, "identifier"sv, "bundle_type"sv, "shell_version"sv,
    "supports_multiple_windows"sv, "register_listener"sv, "remove_listener"sv };
constexpr std::array EVENT { "emit"sv, "emit_to"sv, "listen"sv, "unlisten"sv };
constexpr std::array PATH { "resolve"sv, "join"sv, "normalize"sv, "basename"sv, "dirname"sv, "extname"sv,
    "is_absolute"sv, "resolve_directory"sv };
constexpr std::array IMAGE { "new"sv, "from_bytes"sv, "from_path"sv, "rgba"sv, "size"sv };
constexpr std::array RESOURCES { "close"sv };
constexpr std::array MENU { "new"sv, "append"sv, "prepend"sv, "insert"sv, "remove"sv, "remove_at"sv, "items"sv, "get"sv,
    "popup"sv, "create_default"sv, "set_as_app_menu"sv, "set_as_window_menu"sv, "text"sv, "set_text"sv, "is_enabled"sv,
    "set_enabled"sv, "set_accelerator"sv, "is_checked"sv, "set_checked"sv, "set_icon"sv };
constexpr std::array TRAY { "new"sv, "get_by_id"sv, "remove_by_id"sv, "set_icon"sv, "set_menu"sv, "set_tooltip"sv,
    "set_title"sv, "set_visible"sv, "set_temp_dir_path"sv, "set_icon_as_template"sv, "set_show_menu_on_left_click"sv };
constexpr std::array WINDOW { "get_all_windows"sv, "scale_factor"sv, "inner_position"sv, "outer_position"sv,
    "inner_size"sv, "outer_size"sv, "is_fullscreen"sv, "is_minimized"sv, "is_maximized"sv, "is_focused"sv,
    "is_decorated"sv, "is_resizable"sv, "is_maximizable"sv, "is_minimizable"sv, "is_closable"sv, "is_visible"sv,
    "is_enabled"sv, "title"sv, "current_monitor"sv, "primary_monitor"sv, "monitor_from_point"sv, "available_monitors"sv,
    "cursor_position"sv, "theme"sv, "is_always_on_top"sv, "internal_toggle_maximize"sv, "set_badge_count"sv,
    "set_title"sv, "start_dragging"sv };
constexpr std::array WEBVIEW { "get_all_webviews"sv, "webview_position"sv, "webview_size"sv,
    "internal_toggle_devtools"sv };
// Opening a local file directly ("open_path") is not granted.
constexpr std::array OPENER { "open_url"sv, "reveal_item_in_dir"sv };
constexpr std::array DIALOG { "message"sv, "open"sv, "save"sv };
constexpr std::array NOTIFICATION { "is_permission_granted"sv, "request_permission"sv, "permission_state"sv, "notify"sv,
    "batch"sv, "cancel"sv, "get_pending"sv, "get_active"sv, "remove_active"sv, "create_channel"sv, "delete_channel"sv,
    "list_channels"sv, "register_action_types"sv, "register_listener"sv, "remove_listener"sv };
constexpr std::array UPDATER { "check"sv, "download"sv, "install"sv, "download_and_install"sv };
// "exit" is not granted.
constexpr std::array PROCESS { "restart"sv };
constexpr std::array DEEP_LINK { "get_current"sv };
// The push plugin's commands are granted only on mobile hosts.
constexpr std::array<std::string_view, 0> PUSH {};

// The first row whose service matches decides, so each service must appear only once.
// "treplinor-push" has an empty list, so every operation on it is refused.
constexpr std::array MAIN_WINDOW_GRANTS {
    ServiceGrant { "app", APP },
    ServiceGrant { "event", EVENT },
    ServiceGrant { "path", PATH },
    ServiceGrant { "image", IMAGE },
    ServiceGrant { "resources", RESOURCES },
    ServiceGrant { "menu", MENU },
    ServiceGrant { "tray", TRAY },
    ServiceGrant { "window", WINDOW },
    ServiceGrant { "webview", WEBVIEW },
    ServiceGrant { "opener", OPENER },
    ServiceGrant { "dialog", DIALOG },
    ServiceGrant { "notification", NOTIFICATION },
    ServiceGrant { "updater", UPDATER },
    ServiceGrant { "process", PROCESS },
    ServiceGrant { "deep-link", DEEP_LINK },
    ServiceGrant { "treplinor-push", PUSH },
};

}

// Returns a view of a static table, so the span stays valid for the whole run.
std::span<ServiceGrant const> main_window_grants() { return MAIN_WINDOW_GRANTS; }

bool is_own_command(std::string_view command) { return std::ranges::find(OWN_COMMANDS, command) != OWN_COMMANDS.end(); }

AccessVerdict check_access(std::span<ServiceGrant const> grants, std::string_view command)
{
    if (is_own_command(command))
        return AccessVerdict::OwnCommand;
    // When parse_platform_command yields nothing, the command is NotFound rather than NotAllowed.
    auto platform = parse_platform_command(command);
    if (!platform)
        return AccessVerdict::NotFound;
    // For example, service "dialog" with operation "open" is Granted, "dialog" with "ask" is
    // NotAllowed, and any operation on "fs" is NotAllowed because that service has no row.
    for (auto const& grant : grants) {
        if (grant.service == platform->service)
            return std::ranges::find(grant.operations, platform->operation) != grant.operations.end()
                ? AccessVerdict::Granted
                : AccessVerdict::NotAllowed;
    }
    return AccessVerdict::NotAllowed;
}

std::string not_allowed_by_acl(std::string_view command)
{
    // For "x" this gives "Command x not allowed by ACL"; its wording follows the same pattern as
    // command_not_found below.
    return "Command " + std::string(command) + " not allowed by ACL";
}

std::string command_not_found(std::string_view command) { return "Command " + std::string(command) + " not found"; }

}
