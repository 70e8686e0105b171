#include "app/ServiceOptions.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace treplinor::app {

namespace {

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

}

std::string usage_text()
{
    return "Folosire: treplinor-service [--db FIȘIER] [--port N] [--demo] [--ui DIRECTOR]\n"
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
}

ParsedArguments parse_arguments(int argc, char const* const* argv)
{
    ServiceConfig config;
    if (char const* origins = std::getenv("TREPLINOR_CORS_ORIGINS"); origins && *origins)
        config.cors_origins = split_list(origins);
    if (char const* proxy = std::getenv("TREPLINOR_TRUSTED_PROXY"); proxy && *proxy)
        config.trusted_proxy = proxy;

    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h")
            return HelpRequested {};
        if (arg == "--demo") {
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
                auto [ptr, ec] = std::from_chars(value->data(), value->data() + value->size(), port);
                if (ec != std::errc() || ptr != value->data() + value->size() || port < 0 || port > 65535)
                    return UsageError { "Portul trebuie să fie un număr între 0 și 65535." };
                config.port = port;
            }
        } else {
            return UsageError { "Opțiune necunoscută: " + arg };
        }
    }
    return config;
}

}
