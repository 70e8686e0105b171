#pragma once

#include "core/CommandResult.h"

#include <string>
#include <variant>

namespace Treplinor {

struct SaveCancelled { };

// The chosen file's path, the user's cancel, or why the chosen entry is no
// usable path.
using SaveDialogAnswer = std::variant<std::string, SaveCancelled, Rejection>;

// The system's save dialog. Called on a worker thread; blocks it until the
// user has answered.
class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    virtual SaveDialogAnswer choose_save_path(std::string const& proposed_name) = 0;
};

}
