/*
 * Turns the command line and environment into a ServiceConfig, or into a request for help or a
 * usage error. Environment values are read first (CORS origins, trusted proxy, server limits),
 * then the arguments in order. The first bad value stops parsing with a message naming it. Numbers
 * go through std::from_chars and must use the whole text and fall in a range. usage_text builds
 * the help from the same limits and the server's default options.
 */
#include "app/ServiceOptions.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>

namespace treplinor::app {

namespace {

// Empty items are skipped, so "a,,b," gives "a" and "b". Spaces are kept, so "a, b" gives " b".
std::vector<std::string> split_list(std::string const& text)
{
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            items.push_back(item);
    return items;
}

// A whole number from the environment within [low, high]; the message names the variable and the range.
std::optional<std::string> read_bounded(char const* name, std::int64_t low, std::int64_t high, std::int64_t& out)
{
    // An unset or empty variable is not an error and leaves out as it was, keeping the default.
    char const* text = std::getenv(name);
    if (!text || !*text)
        return std::nullopt;
    std::int64_t value = 0;
    std::string_view const view(text);
    auto const [ptr, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The pointer test refuses trailing text: "500ms" reads 500 but stops at "m". from_chars also
    // refuses leading spaces and a "+" sign, and "-5" parses but fails the range.
    if (ec != std::errc() || ptr != view.data() + view.size() || value < low || value > high)
        return std::string(name) + " trebuie să fie un număr întreg între " + std::to_string(low) + " și "
            + std::to_string(high) + " (acum: „" + text + "”).";
    // out is written only once the value has passed every check.
    out = value;
    return std::nullopt;
}

// Outside these ranges a limit is a mistake, not a choice: a timeout under 100 ms drops ordinary clients, one over
// 10 minutes lets idle clients pile up, and each connection holds a descriptor the process has only so many of.
constexpr std::int64_t SHORTEST_MS = 100;
constexpr std::int64_t LONGEST_MS = 600'000;
constexpr std::int64_t FEWEST_CONNECTIONS = 16;
constexpr std::int64_t MOST_CONNECTIONS = 50'000;

std::string server_limits_usage()
{
    // Default-constructed options supply the numbers shown, so the help follows any change to the
    // defaults.
    http::HttpServerOptions const defaults;
    auto const ms = [](std::chrono::milliseconds value) { return std::to_string(value.count()); };
    return "  TREPLINOR_HEADER_TIMEOUT_MS, TREPLINOR_BODY_TIMEOUT_MS: timpul pentru antetele, apoi corpul unei cereri\n"
           "  (implicit "
        + ms(defaults.header_timeout) + " și " + ms(defaults.body_timeout)
        + " ms); TREPLINOR_IDLE_TIMEOUT_MS: după cât se închide o conexiune fără cereri\n"
          "  (implicit "
        + ms(defaults.idle_timeout)
        + " ms); TREPLINOR_WRITE_TIMEOUT_MS: timpul pentru trimiterea unui răspuns (implicit "
        + ms(defaults.write_timeout) + " ms);\n  toate între " + std::to_string(SHORTEST_MS) + " și "
        + std::to_string(LONGEST_MS) + " ms.\n  TREPLINOR_MAX_CONNECTIONS: conexiuni deschise deodată, între "
        + std::to_string(FEWEST_CONNECTIONS) + " și " + std::to_string(MOST_CONNECTIONS) + " (implicit "
        + std::to_string(defaults.max_connections) + ").\n";
}

// The server's limits from the environment; a value out of its range stops the start with the variable named.
std::optional<std::string> read_server_limits(http::HttpServerOptions& server)
{
    struct Timeout {
        char const* name;
        // A reference into server, so the loop writes each timeout straight into the options.
        std::chrono::milliseconds& value;
    };
    for (auto const& [name, value] : {
             Timeout { "TREPLINOR_HEADER_TIMEOUT_MS", server.header_timeout },
             Timeout { "TREPLINOR_BODY_TIMEOUT_MS", server.body_timeout },
             Timeout { "TREPLINOR_IDLE_TIMEOUT_MS", server.idle_timeout },
             Timeout { "TREPLINOR_WRITE_TIMEOUT_MS", server.write_timeout },
         }) {
        // Starts from the current value, so an unset variable writes the default back unchanged.
        std::int64_t ms = value.count();
        if (auto error = read_bounded(name, SHORTEST_MS, LONGEST_MS, ms))
            return error;
        value = std::chrono::milliseconds(ms);
    }
    // Widened to int64 for read_bounded. The 16 to 50,000 range keeps the cast back to size_t from
    // ever seeing a negative number.
    auto connections = static_cast<std::int64_t>(server.max_connections);
    if (auto error = read_bounded("TREPLINOR_MAX_CONNECTIONS", FEWEST_CONNECTIONS, MOST_CONNECTIONS, connections))
        return error;
    server.max_connections = static_cast<std::size_t>(connections);
    return std::nullopt;
}

}

std::string usage_text()
{
    std::string const options
        = "Folosire: treplinor-service [--db FIȘIER] [--port N] [--demo] [--ui DIRECTOR]\n"
          "                            [--demo-settings FIȘIER] [--public-url URL] [--print-outbox]\n"
          "                            [--print-routes]\n"
          "  --db FIȘIER         baza de date SQLite (creată și migrată dacă lipsește)\n"
          "  --port N            portul pe 127.0.0.1 (0 alege unul liber; implicit 8787)\n"
          "  --demo              încarcă datele demonstrative într-o bază goală\n"
          "  --ui DIRECTOR       servește și interfața construită la /\n"
          "  --demo-settings F   setările demo (domeniul și parola conturilor demo)\n"
          "  --public-url URL    adresa interfeței folosită în linkurile din e-mailuri\n"
          "  --print-outbox      afișează e-mailurile din bază ca linii JSON și iese\n"
          "  --print-routes      afișează fiecare rută declarată (METODĂ CALE MODUL ACCES), una pe linie, și iese\n"
          "Variabile de mediu: TREPLINOR_CORS_ORIGINS (listă separată prin virgule),\n"
          "  TREPLINOR_TRUSTED_PROXY (adresa proxy-ului de încredere; clientul vine din X-Forwarded-For),\n"
          "  TREPLINOR_DEMO_DOMAIN, TREPLINOR_DEMO_PASSWORD.\n";
    return options + server_limits_usage();
}

ParsedArguments parse_arguments(int argc, char const* const* argv)
{
    ServiceConfig config;
    if (char const* origins = std::getenv("TREPLINOR_CORS_ORIGINS"); origins && *origins)
        config.cors_origins = split_list(origins);
    if (char const* proxy = std::getenv("TREPLINOR_TRUSTED_PROXY"); proxy && *proxy)
        config.trusted_proxy = proxy;
    // Limits are checked before any argument, so a bad variable is reported even when --help is
    // given.
    if (auto error = read_server_limits(config.server))
        return UsageError { *error };

    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        // Consumes the following argument by advancing i, so the loop does not read it again as a
        // flag. It gives nothing when the flag is last.
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h")
            return HelpRequested {};
        if (arg == "--demo") {
            // The demo also turns on echo_mail along with seeding.
            config.seed_demo = true;
            config.echo_mail = true;
        } else if (arg == "--print-outbox") {
            config.print_outbox = true;
        } else if (arg == "--print-routes") {
            config.print_routes = true;
        } else if (arg == "--db" || arg == "--ui" || arg == "--port" || arg == "--demo-settings"
            || arg == "--public-url") {
            auto value = next();
            if (!value)
                return UsageError { "Opțiunea " + arg + " are nevoie de o valoare." };
            if (arg == "--db")
                config.database_path = *value;
            else if (arg == "--ui")
                config.ui_directory = *value;
            else if (arg == "--demo-settings")
                config.demo_settings_path = *value;
            else if (arg == "--public-url")
                config.public_ui_url = *value;
            else {
                int port = -1;
                // "8787x" fails the end check and "70000" fails the range. 0 is accepted because
                // bind then picks a free port.
                auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
                if (ec != std::errc() || ptr != value->data() + value->size() || port < 0 || port > 65535)
                    return UsageError { "Portul trebuie să fie un număr între 0 și 65535." };
                config.port = port;
            }
        } else {
            // Anything else, including a bare positional word, stops parsing.
            return UsageError { "Opțiune necunoscută: " + arg };
        }
    }
    // A flag given twice keeps its last value: "--port 1 --port 2" gives 2.
    return config;
}

}
