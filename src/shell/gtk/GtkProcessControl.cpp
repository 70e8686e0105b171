#include "shell/gtk/GtkProcessControl.h"

#include "shell/gtk/MainThread.h"

#include <gtk/gtk.h>

namespace Treplinor {

void GtkProcessControl::restart()
{
    m_restart = true;
    // After the current reply has reached the page.
    invoke_on_main([] { gtk_main_quit(); });
}

}
