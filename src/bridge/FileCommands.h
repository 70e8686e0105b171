#pragma once

#include "bridge/CommandCall.h"
#include "bridge/TaskRunner.h"
#include "shell/SaveDialog.h"
#include "shell/UrlOpener.h"

#include <filesystem>

namespace Treplinor {

// `save_file` and `open_bytes`: each call runs as its own task on the worker
// threads; several may be in flight, in no particular order.
class FileCommands {
public:
    FileCommands(TaskRunner& tasks, SaveDialog& dialog, UrlOpener& launcher, std::filesystem::path temporary_folder)
        : m_tasks(tasks)
        , m_dialog(dialog)
        , m_launcher(launcher)
        , m_temporary_folder(std::move(temporary_folder))
    { }

    void save_file(CommandCall call, Reply reply);
    void open_bytes(CommandCall call, Reply reply);

    std::filesystem::path opened_files_folder() const;

private:
    void run_save(RawArguments const& arguments, Reply const& reply);
    void run_open(RawArguments const& arguments, Reply const& reply);

    TaskRunner& m_tasks;
    SaveDialog& m_dialog;
    UrlOpener& m_launcher;
    std::filesystem::path m_temporary_folder;
};

}
