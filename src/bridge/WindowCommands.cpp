/*
 * Registers the window commands: a table of read-only queries, each turning one field of the
 * current WindowState into JSON, plus setters for the title, maximize toggling, dragging and the
 * badge count. Every query handler calls window.state() anew, so each answer reflects the state at
 * the time of its call.
 */
#include "bridge/PlatformCommands.h"
#include "core/CommandArguments.h"

namespace Treplinor {

namespace {

using nlohmann::json;

using StateField = json (*)(WindowState const&);

// One table row: the operation name under "window" and a plain function pointer, which lets
// capture-free lambdas sit in a constexpr array.
struct WindowQuery {
    std::string_view operation;
    StateField field;
};

json size(int width, int height) { return { { "width", width }, { "height", height } }; }

// Each row becomes one registered query, so adding a row adds a command with no other change.
constexpr WindowQuery WINDOW_QUERIES[] {
    { "title", [](WindowState const& s) { return json(s.title); } },
    { "is_focused", [](WindowState const& s) { return json(s.focused); } },
    { "is_maximized", [](WindowState const& s) { return json(s.maximized); } },
    { "is_minimized", [](WindowState const& s) { return json(s.minimized); } },
    { "is_visible", [](WindowState const& s) { return json(s.visible); } },
    { "is_fullscreen", [](WindowState const& s) { return json(s.fullscreen); } },
    { "is_decorated", [](WindowState const& s) { return json(s.decorated); } },
    { "is_resizable", [](WindowState const& s) { return json(s.resizable); } },
    { "scale_factor", [](WindowState const& s) { return json(s.scale_factor); } },
    { "theme", [](WindowState const& s) { return json(s.dark_theme ? "dark" : "light"); } },
    { "inner_size", [](WindowState const& s) { return size(s.inner_width, s.inner_height); } },
    { "outer_size", [](WindowState const& s) { return size(s.outer_width, s.outer_height); } },
    { "inner_position",
        [](WindowState const& s) {
            return json { { "x", s.x }, { "y", s.y } };
        } },
    { "outer_position",
        [](WindowState const& s) {
            return json { { "x", s.x }, { "y", s.y } };
        } },
    { "get_all_windows", [](WindowState const& s) { return json::array({ s.label }); } },
};

// A returned error becomes the rejection; no error answers null.
void reply_with(std::optional<std::string> error, Reply const& reply)
{
    if (error)
        reply(Rejection { std::move(*error) });
    else
        reply(json(nullptr));
}

}

void add_window_commands(CommandRouter& router, WindowControl& window)
{
    for (auto const& query : WINDOW_QUERIES) {
        // The window is captured by reference, so it must outlive the router's handlers.
        router.add_platform_command("window", query.operation,
            [&window, field = query.field](json const&, Reply const& reply) { reply(field(window.state())); });
    }
    router.add_platform_command("window", "set_title", [&window](json const& args, Reply const& reply) {
        auto title = read_string_argument(args, "set_title", "value");
        if (auto const* error = std::get_if<ArgumentError>(&title)) {
            reply(Rejection { error->text });
            return;
        }
        window.set_title(std::get<std::string>(title));
        reply(json(nullptr));
    });
    router.add_platform_command("window", "internal_toggle_maximize", [&window](json const&, Reply const& reply) {
        // Toggling reports no failure, so null is answered at once.
        window.toggle_maximize();
        reply(json(nullptr));
    });
    router.add_platform_command("window", "start_dragging",
        [&window](json const&, Reply const& reply) { reply_with(window.start_dragging(), reply); });
    // No count (or null) clears the badge.
    router.add_platform_command("window", "set_badge_count", [&window](json const& args, Reply const& reply) {
        // Non-object args, a missing count or a null count clear the badge; only a present,
        // non-null count is read below.
        if (!args.is_object() || args.value("count", json()).is_null()) {
            reply_with(window.set_badge_count(std::nullopt), reply);
            return;
        }
        auto count = read_int64_argument(args, "set_badge_count", "count");
        // A count that is present but not an integer is rejected rather than clearing the badge.
        if (auto const* error = std::get_if<ArgumentError>(&count)) {
            reply(Rejection { error->text });
            return;
        }
        reply_with(window.set_badge_count(std::get<std::int64_t>(count)), reply);
    });
}

}
