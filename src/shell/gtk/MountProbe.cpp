/*
 * Polls the page every 5 ms through a heap Probe owned by the timer, evaluating the mounted check.
 * While an answer is pending, no new evaluation starts. When the answer is true, on_answer prints
 * the elapsed time once and clears the probe's view. The next tick sees the null view, deletes the
 * probe and removes the timer. A failed or false answer only lets the next tick ask again.
 */
#include "shell/gtk/MountProbe.h"

#include <cstdio>
#include <unistd.h>

namespace Treplinor {

namespace {

constexpr guint POLL_INTERVAL_MS = 5;
constexpr char const* MOUNTED_CHECK = "document.documentElement.dataset.mounted === '1'";

struct Probe {
    WebKitWebView* view;
    std::chrono::steady_clock::time_point started_at;
    // Keeps evaluations from piling up when one takes longer than the 5 ms interval.
    bool waiting_for_answer { false };
};

void on_answer(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* probe = static_cast<Probe*>(data);
    probe->waiting_for_answer = false;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
    // A failed evaluation just clears the pending flag, so polling goes on.
    if (!value)
        return;
    bool mounted = jsc_value_to_boolean(value);
    g_object_unref(value);
    if (!mounted || !probe->view)
        return;
    auto elapsed
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - probe->started_at);
    std::fprintf(stderr, "treplinor-desktop: ui-mounted pid=%d ms-since-main=%lld\n", getpid(),
        static_cast<long long>(elapsed.count()));
    std::fflush(stderr);
    // A null view marks the probe done; the timer callback frees it on its next tick.
    probe->view = nullptr;
}

gboolean poll(gpointer data)
{
    auto* probe = static_cast<Probe*>(data);
    if (!probe->view) {
        delete probe;
        return G_SOURCE_REMOVE;
    }
    if (!probe->waiting_for_answer) {
        probe->waiting_for_answer = true;
        webkit_web_view_evaluate_javascript(
            probe->view, MOUNTED_CHECK, -1, nullptr, nullptr, nullptr, on_answer, probe);
    }
    return G_SOURCE_CONTINUE;
}

}

void watch_for_mount(WebKitWebView* view, std::chrono::steady_clock::time_point started_at)
{
    g_timeout_add(POLL_INTERVAL_MS, poll, new Probe { view, started_at });
}

}
