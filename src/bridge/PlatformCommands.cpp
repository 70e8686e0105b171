/*
 * Registers the platform commands the page may call, grouped by service: opener, dialog,
 * notification, window, app, event, resources and process. Each handler reads its JSON arguments
 * and sends any argument error as a rejection through rejected. It then answers with a JSON value
 * or a Rejection. Handlers that wait on the user or on a service either post to the task runner or
 * pass the reply into the service's callback. Their answer may therefore arrive on another thread
 * after the handler has returned.
 */
#include "bridge/PlatformCommands.h"

#include "bridge/RejectArgument.h"
#include "core/AppIdentity.h"
#include "core/CommandArguments.h"
#include "core/FileNameFromHeader.h"
#include "core/OpenerScope.h"

namespace Treplinor {

namespace {

using nlohmann::json;

json null_result() { return json(nullptr); }

void add_app_commands(CommandRouter& router, std::string const& shell_version)
{
    // Each app query gets a handler that captures its own copy of the string and answers it
    // whatever the arguments.
    auto constant = [](std::string value) {
        return [value = std::move(value)](json const&, Reply const& reply) { reply(json(value)); };
    };
    router.add_platform_command("app", "version", constant(std::string(APP_IDENTITY.version)));
    router.add_platform_command("app", "name", constant(std::string(APP_IDENTITY.product_name)));
    router.add_platform_command("app", "identifier", constant(std::string(APP_IDENTITY.identifier)));
    // The shell version comes from the services given at registration, not from APP_IDENTITY.
    router.add_platform_command("app", "shell_version", constant(shell_version));
}

void add_opener_commands(CommandRouter& router, UrlOpener& opener)
{
    router.add_platform_command("opener", "open_url", [&opener](json const& args, Reply const& reply) {
        auto url = read_string_argument(args, "open_url", "url");
        if (rejected(url, reply))
            return;
        auto const& address = std::get<std::string>(url);
        // Only addresses inside the opener scope reach the opener; any other is rejected with the
        // address in the message.
        if (!in_opener_scope(address)) {
            reply(Rejection { "Not allowed to open url " + address });
            return;
        }
        opener.open_url(address, [reply](std::optional<std::string> error) {
            if (error)
                reply(Rejection { std::move(*error) });
            else
                reply(null_result());
        });
    });
}

void add_dialog_commands(CommandRouter& router, SaveDialog& dialog, TaskRunner& tasks)
{
    // The save dialog blocks its thread until the user answers.
    router.add_platform_command("dialog", "save", [&dialog, &tasks](json const& args, Reply reply) {
        // The default name stands when defaultPath is missing or is not a string.
        std::string proposed(DEFAULT_FILE_NAME);
        if (args.is_object() && args.contains("defaultPath") && args["defaultPath"].is_string()) {
            auto path = args["defaultPath"].get<std::string>();
            // Only the last path part is kept: for "docs/report.pdf" the proposal is
            // sanitizeFileName("report.pdf"), and a path with no slash is passed whole.
            auto slash = path.find_last_of('/');
            proposed = sanitizeFileName(slash == std::string::npos ? path : path.substr(slash + 1));
        }
        // The task answers the chosen path, passes a dialog failure on, or answers null when the
        // user cancels.
        tasks.post([&dialog, proposed, reply = std::move(reply)] {
            auto answer = dialog.choose_save_path(proposed);
            if (auto* path = std::get_if<std::string>(&answer))
                reply(json(*path));
            else if (auto* failure = std::get_if<Rejection>(&answer))
                reply(std::move(*failure));
            else
                reply(null_result());
        });
    });
}

void add_notification_commands(CommandRouter& router, Notifier& notifier)
{
    // The desktop asks no permission: notifications work wherever a
    // notification service runs.
    auto state = [&notifier](json const&, Reply const& reply) {
        // permission_state and request_permission share this handler: both answer "granted" when
        // the notifier reports a service and "denied" otherwise, and requesting changes nothing.
        notifier.query_available([reply](bool available) { reply(json(available ? "granted" : "denied")); });
    };
    router.add_platform_command("notification", "permission_state", state);
    router.add_platform_command("notification", "request_permission", state);
    router.add_platform_command("notification", "is_permission_granted", [&notifier](json const&, Reply const& reply) {
        notifier.query_available([reply](bool available) { reply(json(available)); });
    });
    router.add_platform_command("notification", "notify", [&notifier](json const& args, Reply const& reply) {
        // Missing options, or non-object args, become null, which then fails the object check
        // below.
        auto const options = args.is_object() ? args.value("options", json()) : json();
        if (!options.is_object() || !options.value("title", json()).is_string()) {
            reply(Rejection { "invalid args `options` for command `notify`: expected an object with a title" });
            return;
        }
        auto body = options.value("body", json());
        // A missing or non-string body is shown as an empty string.
        notifier.show(options["title"].get<std::string>(), body.is_string() ? body.get<std::string>() : "",
            [reply](std::optional<std::string> error) {
                if (error)
                    reply(Rejection { std::move(*error) });
                else
                    reply(null_result());
            });
    });
}

void add_event_commands(CommandRouter& router, EventHub& events)
{
    router.add_platform_command("event", "listen", [&events](json const& args, Reply const& reply) {
        auto event = read_string_argument(args, "listen", "event");
        auto handler = read_int64_argument(args, "listen", "handler");
        if (rejected(event, reply) || rejected(handler, reply))
            return;
        auto id
            = events.listen(std::get<std::string>(event), static_cast<std::uint64_t>(std::get<std::int64_t>(handler)));
        if (!id) {
            reply(Rejection { "invalid args `event` for command `listen`: not a valid event name" });
            return;
        }
        reply(json(*id));
    });
    router.add_platform_command("event", "unlisten", [&events](json const& args, Reply const& reply) {
        auto event = read_string_argument(args, "unlisten", "event");
        auto id = read_int64_argument(args, "unlisten", "eventId");
        if (rejected(event, reply) || rejected(id, reply))
            return;
        // An unknown event or id changes nothing, and null is answered either way.
        events.unlisten(std::get<std::string>(event), static_cast<std::uint32_t>(std::get<std::int64_t>(id)));
        reply(null_result());
    });
    // One window: emitting to a target reaches the same listeners.
    auto emit = [&events](json const& args, Reply const& reply) {
        auto event = read_string_argument(args, "emit", "event");
        if (rejected(event, reply))
            return;
        // emit checks the name here, since EventHub::emit itself accepts any name.
        if (!EventHub::is_valid_event_name(std::get<std::string>(event))) {
            reply(Rejection { "invalid args `event` for command `emit`: not a valid event name" });
            return;
        }
        // A missing payload is sent as null; with no listener, the hub keeps it for the next
        // listen.
        events.emit(std::get<std::string>(event), args.value("payload", json()));
        reply(null_result());
    };
    router.add_platform_command("event", "emit", emit);
    router.add_platform_command("event", "emit_to", emit);
}

void add_resource_commands(CommandRouter& router, ResourceTable& resources)
{
    router.add_platform_command("resources", "close", [&resources](json const& args, Reply const& reply) {
        auto rid = read_int64_argument(args, "close", "rid");
        if (rejected(rid, reply))
            return;
        auto id = std::get<std::int64_t>(rid);
        // The range is checked before the cast, so 4294967296 is rejected rather than turned into
        // another id; closing an unknown id is rejected too.
        if (id < 0 || id > UINT32_MAX || !resources.close(static_cast<std::uint32_t>(id))) {
            reply(Rejection { "resource id " + std::to_string(id) + " is invalid" });
            return;
        }
        reply(null_result());
    });
}

void add_process_commands(CommandRouter& router, ProcessControl& process)
{
    // "exit" has no handler: the permission set refuses it before it gets here.
    router.add_platform_command("process", "restart", [&process](json const&, Reply const& reply) {
        // The reply is sent before restart is called.
        reply(null_result());
        process.restart();
    });
}

}

// Window commands are registered here too, through add_window_commands from their own file.
void add_platform_commands(CommandRouter& router, PlatformServices& services)
{
    add_opener_commands(router, services.opener);
    add_dialog_commands(router, services.dialog, services.tasks);
    add_notification_commands(router, services.notifier);
    add_window_commands(router, services.window);
    add_app_commands(router, services.shell_version);
    add_event_commands(router, services.events);
    add_resource_commands(router, services.resources);
    add_process_commands(router, services.process);
}

}
