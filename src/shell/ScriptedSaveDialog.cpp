/*
 * Returns the scripted path with the proposed name filled in, or a cancel when it is empty.
 */
#include "shell/ScriptedSaveDialog.h"

namespace Treplinor {

SaveDialogAnswer ScriptedSaveDialog::choose_save_path(std::string const& proposed_name)
{
    if (m_answer.empty())
        return SaveCancelled {};
    auto path = m_answer;
    // Only the first "{name}" is replaced, 6 being its length: "/tmp/{name}" with "a.pdf" gives
    // "/tmp/a.pdf".
    if (auto at = path.find("{name}"); at != std::string::npos)
        path.replace(at, 6, proposed_name);
    return path;
}

}
