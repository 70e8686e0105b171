#pragma once

#include "shell/SaveDialog.h"

#include <functional>

#include <gtk/gtk.h>

namespace Treplinor {

// The desktop's own save dialog (a portal dialog where the desktop has one),
// over the main window. No filter, no preset folder, no title of ours.
class GtkSaveDialog final : public SaveDialog {
public:
    using ParentWindow = std::function<GtkWindow*()>;
    explicit GtkSaveDialog(ParentWindow parent)
        : m_parent(std::move(parent))
    { }
    // From a worker thread only: the dialog itself runs on the main loop.
    SaveDialogAnswer choose_save_path(std::string const& proposed_name) override;

private:
    ParentWindow m_parent;
};

}
