/*
 * Both commands accept only a raw-bytes body and queue the real work on the task runner, answering
 * through the reply later. A save asks the dialog for a path, proposing the name taken from the
 * x-filename header, and writes the bytes there. An open writes the bytes into the opened-files
 * folder under the temporary folder and asks the launcher to open that file.
 */
#include "bridge/FileCommands.h"

#include "bridge/WriteFile.h"
#include "core/FileCommandTexts.h"
#include "core/FileNameFromHeader.h"
#include "core/OpenExtensions.h"

#include <memory>

namespace Treplinor {

namespace {

Rejection rejection(std::string_view text) { return Rejection { std::string(text) }; }

// The proposed name comes only from the x-filename header of the raw call.
std::string proposed_name(RawArguments const& arguments) { return fileNameFromHeader(arguments.header("x-filename")); }

}

std::filesystem::path FileCommands::opened_files_folder() const { return m_temporary_folder / OPENED_FILES_FOLDER; }

void FileCommands::save_file(CommandCall call, Reply reply)
{
    // A call with JSON arguments is refused at once, before any task is queued.
    auto* raw = std::get_if<RawArguments>(&call.arguments);
    if (!raw) {
        reply(rejection(BODY_MUST_BE_BYTES));
        return;
    }
    // The arguments and reply are moved into the task, so the body stays alive until run_save has
    // finished with it.
    m_tasks.post([this, arguments = std::move(*raw), reply = std::move(reply)] { run_save(arguments, reply); });
}

void FileCommands::open_bytes(CommandCall call, Reply reply)
{
    auto* raw = std::get_if<RawArguments>(&call.arguments);
    if (!raw) {
        reply(rejection(BODY_MUST_BE_BYTES));
        return;
    }
    m_tasks.post([this, arguments = std::move(*raw), reply = std::move(reply)] { run_open(arguments, reply); });
}

void FileCommands::run_save(RawArguments const& arguments, Reply const& reply)
{
    auto answer = m_dialog.choose_save_path(proposed_name(arguments));
    // A cancelled dialog answers null rather than a rejection, so the page can tell it apart from
    // a failure.
    if (std::holds_alternative<SaveCancelled>(answer)) {
        reply(nlohmann::json(nullptr));
        return;
    }
    if (auto* failure = std::get_if<Rejection>(&answer)) {
        reply(std::move(*failure));
        return;
    }
    // Only the path alternative can remain after the two checks above.
    auto const& path = std::get<std::string>(answer);
    if (auto error = write_file(path, arguments.body)) {
        reply(rejection(write_failed(*error)));
        return;
    }
    reply(nlohmann::json(path));
}

void FileCommands::run_open(RawArguments const& arguments, Reply const& reply)
{
    auto name = proposed_name(arguments);
    auto folder = opened_files_folder();
    // The folder is checked or made on every call, before the name is judged.
    if (auto failure = ensure_private_folder(folder)) {
        reply(Rejection { std::move(*failure) });
        return;
    }
    // The file type is checked before anything is written, so a refused type never reaches the
    // disk.
    if (!is_open_allowed(name)) {
        reply(rejection(FILE_TYPE_NOT_ALLOWED));
        return;
    }
    auto path = folder / name;
    if (auto failure = replace_file(path, arguments.body)) {
        reply(rejection(write_failed(*failure)));
        return;
    }
    // The reply comes from the launcher's callback, so the command settles only once opening has
    // succeeded or failed.
    m_launcher.open_file(path.string(), [reply](std::optional<std::string> failure) {
        if (failure)
            reply(Rejection { std::move(*failure) });
        else
            reply(nlohmann::json(nullptr));
    });
}

}
