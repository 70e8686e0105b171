/*
 * Connects three web-view signals to a NavigationController and a window. Navigation and
 * new-window decisions are settled here, and every other decision type is left to WebKit.
 * window.open() is refused through the create signal, and the page's close request destroys the
 * window. The controller and window pointers are the signals' user data, so both must outlive the
 * view.
 */
#include "shell/gtk/WebViewPolicy.h"

namespace Treplinor {

namespace {

char const* uri_of(WebKitNavigationAction* action)
{
    auto* request = webkit_navigation_action_get_request(action);
    char const* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    // An empty string stands in for a missing request or URI, so the controller never receives
    // null.
    return uri ? uri : "";
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
{
    auto& navigation = *static_cast<NavigationController*>(data);
    // Returning FALSE leaves other decision types, such as responses, to WebKit's default.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        navigation.refuse_new_window(uri_of(action));
        webkit_policy_decision_ignore(decision);
    } else if (navigation.allowNavigation(uri_of(action))) {
        webkit_policy_decision_use(decision);
    } else {
        // Also what keeps a dropped file from replacing the UI.
        webkit_policy_decision_ignore(decision);
    }
    // TRUE tells WebKit the decision has been made here.
    return TRUE;
}

// window.open() skips decide-policy and asks for a view directly.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data)
{
    static_cast<NavigationController*>(data)->refuse_new_window(uri_of(action));
    // Returning null creates no view, so the open fails in the page.
    return nullptr;
}

void on_close(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

}

void attach_navigation_policy(WebKitWebView* view, GtkWidget* window, NavigationController& navigation)
{
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &navigation);
    g_signal_connect(view, "create", G_CALLBACK(on_create), &navigation);
    g_signal_connect(view, "close", G_CALLBACK(on_close), window);
}

}
