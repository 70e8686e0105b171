#include "app/ServiceApp.h"
#include "db/Connection.h"
#include "db/Migrations.h"
#include "mail/Outbox.h"

#include <csignal>
#include <iostream>
#include <malloc.h>
#include <pthread.h>
#include <thread>

using namespace treplinor;

namespace {

int print_outbox(std::string const& database_path)
{
    db::Connection db(database_path);
    db::migrate(db);
    for (auto const& mail : mail::read_outbox(db))
        std::cout << mail.dump() << '\n';
    std::cout << std::flush;
    return 0;
}

// Declaring the routes needs a migrated schema (collections prepare their statements); a private in-memory one
// leaves every database file alone.
int print_routes(app::ServiceConfig config)
{
    config.database_path = ":memory:";
    config.seed_demo = false;
    app::SystemClock clock;
    app::ServiceApp service(std::move(config), clock);
    std::cout << service.route_listing() << std::flush;
    return 0;
}

}

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // An answer is allocated on a worker and freed on the network thread; by default glibc hands the freed top of the
    // worker's arena back to the system after nearly every request and faults the pages in again for the next (a
    // third of a list request's time). Keeping a few megabytes per arena is cheap for one local service.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    auto parsed = app::parse_arguments(argc, argv);
    if (std::holds_alternative<app::HelpRequested>(parsed)) {
        std::cout << app::usage_text();
        return 0;
    }
    if (auto const* error = std::get_if<app::UsageError>(&parsed)) {
        std::cerr << error->message << '\n' << app::usage_text();
        return 2;
    }
    auto config = std::get<app::ServiceConfig>(std::move(parsed));

    try {
        if (config.print_outbox)
            return print_outbox(config.database_path);
        if (config.print_routes)
            return print_routes(std::move(config));

        // Signals are taken by one waiting thread, so that stopping is an ordinary call and not signal-handler code.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);

        app::SystemClock clock;
        app::ServiceApp service(std::move(config), clock);
        int const port = service.bind();

        std::thread signal_waiter([&service, signals] {
            int received = 0;
            sigwait(&signals, &received);
            std::cout << "Serviciul se oprește…" << std::endl;
            service.stop();
        });
        signal_waiter.detach();

        std::cout << "Treplinor service listening on http://127.0.0.1:" << port << std::endl;
        service.run();
        std::cout << "Serviciul s-a oprit." << std::endl;
        return 0;
    } catch (std::exception const& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
}
