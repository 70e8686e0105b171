#pragma once

#include <cstddef>
#include <functional>

namespace Treplinor {

inline constexpr std::size_t STARTUP_THREAD_STACK_SIZE = std::size_t { 8 } * 1024 * 1024;

// Runs `work` on a fresh thread with the given stack size and waits for it.
// False when the thread could not be created.
bool run_on_thread_with_stack(std::size_t stack_size, std::function<void()> const& work);

}
