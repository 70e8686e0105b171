/*
 * Hands the closure to the default main context on the heap, which runs it once and then deletes
 * it, so it outlives the caller.
 */
#include "shell/gtk/MainThread.h"

#include <glib.h>

namespace Treplinor {

void invoke_on_main(std::function<void()> work)
{
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}
