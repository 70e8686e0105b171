#include "shell/gtk/GtkMainWindowFront.h"

#include <gdk/gdkx.h>

namespace Treplinor {

namespace {

// No input event led here, so there is no event time; window managers'
// focus-stealing prevention would refuse a present without one.
guint32 presentation_time(GtkWindow* window)
{
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk_window && GDK_IS_X11_WINDOW(gdk_window))
        return gdk_x11_get_server_time(gdk_window);
#endif
    return GDK_CURRENT_TIME;
}

}

void GtkMainWindowFront::bring_to_front()
{
    GtkWindow* window = m_window();
    if (!window)
        return;
    gtk_window_present_with_time(window, presentation_time(window));
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk_window && (gdk_window_get_state(gdk_window) & GDK_WINDOW_STATE_ICONIFIED) != 0)
        gtk_window_deiconify(window);
}

}
