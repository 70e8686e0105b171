#include "host/TestHooks.h"

#include "shell/FileLogUrlOpener.h"
#include "shell/ScriptedSaveDialog.h"

namespace Treplinor {

std::unique_ptr<UrlOpener> test_url_opener(EnvironmentLookup const& environment)
{
    // An empty log path counts as unset.
    if (auto log = environment("TREPLINOR_TEST_OPENER_LOG"); log && !log->empty())
        return std::make_unique<FileLogUrlOpener>(*log);
    return nullptr;
}

std::unique_ptr<SaveDialog> test_save_dialog(EnvironmentLookup const& environment)
{
    // Unlike the opener, an empty value still yields a dialog, one that cancels every save.
    if (auto answer = environment("TREPLINOR_TEST_SAVE_PATH"))
        return std::make_unique<ScriptedSaveDialog>(*answer);
    return nullptr;
}

}
