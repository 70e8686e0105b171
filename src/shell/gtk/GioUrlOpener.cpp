#include "shell/gtk/GioUrlOpener.h"

#include <gio/gio.h>

namespace Treplinor {

namespace {

void on_launched(GObject*, GAsyncResult* result, gpointer data)
{
    auto* completion = static_cast<UrlOpener::Completion*>(data);
    GError* error = nullptr;
    std::optional<std::string> failure;
    if (!g_app_info_launch_default_for_uri_finish(result, &error)) {
        failure = error ? error->message : "cannot open the address";
        g_clear_error(&error);
    }
    if (*completion)
        (*completion)(std::move(failure));
    delete completion;
}

}

void GioUrlOpener::open_url(std::string const& url, Completion completion)
{
    g_app_info_launch_default_for_uri_async(
        url.c_str(), nullptr, nullptr, on_launched, new Completion(std::move(completion)));
}

}
