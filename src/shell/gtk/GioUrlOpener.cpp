/*
 * Opens URLs and local files with the desktop's default application through GIO's asynchronous
 * launch, which is started on the main loop. The completion is moved to the heap so it lives until
 * on_launched reports either no error or the failure text. A file path is turned into a file URI
 * first and then goes through the same URL path.
 */
#include "shell/gtk/GioUrlOpener.h"

#include "shell/gtk/MainThread.h"

#include <gio/gio.h>

namespace Treplinor {

namespace {

// An empty completion, the default argument, is allowed and is checked before it is called.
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
    // Launching belongs to the main loop, whichever thread asks.
    invoke_on_main([url, completion = std::move(completion)]() mutable {
        g_app_info_launch_default_for_uri_async(
            url.c_str(), nullptr, nullptr, on_launched, new Completion(std::move(completion)));
    });
}

// A relative path makes g_filename_to_uri fail; the completion then runs at once on the caller's
// thread, not on the main loop.
void GioUrlOpener::open_file(std::string const& path, Completion completion)
{
    GError* error = nullptr;
    char* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
    if (!uri) {
        std::string text = error ? error->message : "not an absolute path";
        g_clear_error(&error);
        if (completion)
            completion(text);
        return;
    }
    open_url(uri, std::move(completion));
    g_free(uri);
}

}
