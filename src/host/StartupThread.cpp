/*
 * Runs a callable on a pthread with a chosen stack size and joins it, so the caller blocks until
 * the work ends.
 */
#include "host/StartupThread.h"

#include <pthread.h>

namespace Treplinor {

namespace {

// The argument is the caller's std::function, which outlives the thread because the caller joins
// before returning.
void* run_work(void* argument)
{
    (*static_cast<std::function<void()> const*>(argument))();
    return nullptr;
}

}

bool run_on_thread_with_stack(std::size_t stack_size, std::function<void()> const& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    bool created = pthread_attr_setstacksize(&attributes, stack_size) == 0
        && pthread_create(&thread, &attributes, run_work, const_cast<std::function<void()>*>(&work)) == 0;
    // The attributes are destroyed whether or not creation succeeded; only a created thread is
    // joined.
    pthread_attr_destroy(&attributes);
    if (created)
        pthread_join(thread, nullptr);
    return created;
}

}
