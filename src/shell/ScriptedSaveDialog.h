#pragma once

#include "shell/SaveDialog.h"

namespace Treplinor {

// Test seam: answers every save dialog with one fixed path, or cancels when
// the path is empty, without showing anything. Chosen at start-up by the
// environment variable TREPLINOR_TEST_SAVE_PATH; a "{name}" in it is
// replaced by the proposed file name.
class ScriptedSaveDialog final : public SaveDialog {
public:
    explicit ScriptedSaveDialog(std::string answer)
        : m_answer(std::move(answer))
    { }
    SaveDialogAnswer choose_save_path(std::string const& proposed_name) override;

private:
    std::string m_answer;
};

}
