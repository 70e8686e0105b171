#pragma once

#include "bridge/CommandCall.h"
#include "shell/SaveDialog.h"
#include "shell/UrlOpener.h"

#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace Treplinor::Testing {

// The save dialog's answer, chosen by the test; remembers the proposed names.
class FakeSaveDialog final : public SaveDialog {
public:
    explicit FakeSaveDialog(SaveDialogAnswer answer)
        : m_answer(std::move(answer))
    { }
    SaveDialogAnswer choose_save_path(std::string const& proposed_name) override
    {
        std::lock_guard lock(m_mutex);
        proposed.push_back(proposed_name);
        return m_answer;
    }
    std::vector<std::string> proposed;

private:
    std::mutex m_mutex;
    SaveDialogAnswer m_answer;
};

// Launches nothing; records what would have been opened and answers with the
// error the test chose.
class FakeLauncher final : public UrlOpener {
public:
    void open_url(std::string const& url, Completion completion) override { record(url, std::move(completion)); }
    void open_file(std::string const& path, Completion completion) override { record(path, std::move(completion)); }

    std::vector<std::string> opened;
    std::optional<std::string> error;

private:
    void record(std::string const& what, Completion completion)
    {
        {
            std::lock_guard lock(m_mutex);
            opened.push_back(what);
        }
        if (completion)
            completion(error);
    }
    std::mutex m_mutex;
};

// Collects the one answer of a command, from whichever thread gives it.
class ReplyCatcher {
public:
    Reply reply()
    {
        return [this](CommandResult result) { m_promise.set_value(std::move(result)); };
    }
    CommandResult wait() { return m_future.get(); }

private:
    std::promise<CommandResult> m_promise;
    std::future<CommandResult> m_future { m_promise.get_future() };
};

inline std::string rejection_text(CommandResult const& result)
{
    auto const* rejection = std::get_if<Rejection>(&result);
    return rejection ? rejection->text : "(not rejected: " + std::get<nlohmann::json>(result).dump() + ")";
}

}
