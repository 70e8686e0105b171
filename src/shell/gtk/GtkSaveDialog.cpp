/*
 * Asks for a save path with a native file chooser and blocks the calling thread until the user
 * answers. The dialog is created on the main loop, and its response handler fulfils a promise
 * whose future the caller waits on. The handler deletes the pending record and releases the
 * dialog.
 */
#include "shell/gtk/GtkSaveDialog.h"

#include "shell/gtk/MainThread.h"

#include <future>

namespace Treplinor {

namespace {

struct PendingDialog {
    std::promise<SaveDialogAnswer> answer;
};

// A cancel or a close gives SaveCancelled. An accepted choice with no local filename gives a
// Rejection with a fixed message; otherwise the local path is returned.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data)
{
    auto* pending = static_cast<PendingDialog*>(data);
    if (response != GTK_RESPONSE_ACCEPT) {
        pending->answer.set_value(SaveCancelled {});
    } else if (char* filename = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
        pending->answer.set_value(std::string(filename));
        g_free(filename);
    } else {
        pending->answer.set_value(Rejection { "Locul ales nu este un dosar de pe acest calculator." });
    }
    delete pending;
    g_object_unref(dialog);
}

}

// The future is taken before posting, because on_response may delete the pending record as soon as
// the dialog answers.
SaveDialogAnswer GtkSaveDialog::choose_save_path(std::string const& proposed_name)
{
    auto* pending = new PendingDialog;
    auto answer = pending->answer.get_future();
    invoke_on_main([this, pending, proposed_name] {
        GtkFileChooserNative* dialog
            = gtk_file_chooser_native_new(nullptr, m_parent(), GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
        auto* chooser = GTK_FILE_CHOOSER(dialog);
        gtk_file_chooser_set_current_name(chooser, proposed_name.c_str());
        // Overwriting is confirmed by the chooser, so an accepted path may name an existing file
        // the user agreed to replace.
        gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
        g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    });
    return answer.get();
}

}
