/*
 * Registers the shell's own commands on the router. set_payment_embed reads a boolean "active"
 * argument, sets the flag and answers null. save_file and open_bytes hand the call and its reply
 * on to FileCommands.
 */
#include "bridge/OwnCommands.h"

#include "core/CommandArguments.h"

namespace Treplinor {

void add_own_commands(CommandRouter& router, PaymentEmbedFlag& paymentEmbedActive, FileCommands& files)
{
    router.add_own_command("set_payment_embed", [&paymentEmbedActive](CommandCall call, Reply const& reply) {
        // A call without JSON arguments is read as an empty JSON value instead of being
        // dereferenced.
        auto const* args = std::get_if<nlohmann::json>(&call.arguments);
        auto active = read_bool_argument(args ? *args : nlohmann::json(), "set_payment_embed", "active");
        if (auto const* error = std::get_if<ArgumentError>(&active)) {
            reply(Rejection { error->text });
            return;
        }
        paymentEmbedActive.set_active(std::get<bool>(active));
        reply(nlohmann::json(nullptr));
    });
    router.add_own_command(
        "save_file", [&files](CommandCall call, Reply reply) { files.save_file(std::move(call), std::move(reply)); });
    router.add_own_command(
        "open_bytes", [&files](CommandCall call, Reply reply) { files.open_bytes(std::move(call), std::move(reply)); });
}

}
