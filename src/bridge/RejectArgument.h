#pragma once

#include "bridge/CommandCall.h"
#include "core/CommandArguments.h"

#include <variant>

namespace Treplinor {

// Forwards an argument error as the command's rejection; true when one was sent.
template<typename T>
bool rejected(ArgumentResult<T> const& result, Reply const& reply)
{
    if (auto const* error = std::get_if<ArgumentError>(&result)) {
        reply(Rejection { error->text });
        return true;
    }
    return false;
}

}
