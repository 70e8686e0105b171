#pragma once

#include "bridge/CommandRouter.h"
#include "bridge/FileCommands.h"
#include "core/PaymentEmbed.h"

namespace Treplinor {

// `set_payment_embed` (answered at once, on the thread that delivers it),
// `save_file` and `open_bytes` (on worker threads).
void add_own_commands(CommandRouter& router, PaymentEmbedFlag& paymentEmbedActive, FileCommands& files);

}
