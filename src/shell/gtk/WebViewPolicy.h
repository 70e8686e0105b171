#pragma once

#include "shell/NavigationController.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace Treplinor {

// Every navigation (frames included) through the controller, new windows
// refused, and the page's window.close() closing `window`.
void attach_navigation_policy(WebKitWebView* view, GtkWidget* window, NavigationController& navigation);

}
