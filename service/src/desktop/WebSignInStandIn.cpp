#include "desktop/WebSignInStandIn.h"

#include "auth/Accounts.h"
#include "demo/DemoSeeder.h"
#include "desktop/OneTimeNonces.h"
#include "http/FormEncoding.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace treplinor::desktop {

using http::Request;
using http::Response;

namespace {

constexpr char const* PAGE_PATH = "/desktop/auth/google";
// A form stays postable for ten minutes after it was shown. At most 1000 outstanding nonces are
// kept.
constexpr std::int64_t NONCE_LIFETIME_SECONDS = std::int64_t { 10 } * 60;
constexpr std::size_t NONCE_CAPACITY = 1000;

// Its exact bytes are hashed into the CSP, so this text and the inlined style must stay identical.
// Inline style attributes anywhere on the page are not admitted.
constexpr char const* STYLE
    = "body{font-family:system-ui,sans-serif;background:#f4f6f8;color:#1d2433;margin:0}"
      "main{max-width:34rem;margin:3rem auto;padding:2rem;background:#fff;border-radius:12px;"
      "box-shadow:0 1px 4px rgba(0,0,0,.12)}h1{font-size:1.4rem;margin-top:0}"
      "ul{list-style:none;padding:0;margin:1.5rem 0 0}li{margin:.5rem 0}"
      "button{width:100%;text-align:left;padding:.7rem 1rem;border:1px solid #c9d1dc;"
      "border-radius:8px;background:#fff;font:inherit;cursor:pointer}"
      "button:hover:not(:disabled),button:focus-visible{border-color:#2563eb;outline:2px solid #2563eb}"
      "button:disabled{cursor:not-allowed;color:#6b7280}small{display:block;color:#4b5563}"
      ".demo{color:#92400e;background:#fef3c7;padding:.5rem .75rem;border-radius:6px}";

// body is raw HTML inserted verbatim, so whoever builds it must escape any data inside it.
struct Page {
    int status;
    std::string title;
    std::string body;
};

// An unknown role is shown as its raw name. The returned reference may point at the argument
// itself, so callers copy it while the argument is still alive.
std::string const& role_label(std::string const& role)
{
    static std::map<std::string, std::string> const LABELS {
        { "admin", "administrator" },
        { "president", "președinte" },
        { "vice_president", "vicepreședinte" },
        { "secretary", "secretar" },
        { "treasurer", "trezorier" },
        { "censor", "cenzor" },
        { "committee_member", "membru în comitet" },
        { "accountant", "contabil" },
        { "resident", "locatar" },
    };
    auto found = LABELS.find(role);
    return found == LABELS.end() ? role : found->second;
}

// Produces standard-alphabet base64 with padding, as a CSP hash source expects. The buffer size
// includes the terminating NUL that sodium_bin2base64 writes.
std::string style_hash()
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<unsigned char const*>(STYLE), std::char_traits<char>::length(STYLE));
    char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(base64, sizeof(base64), digest, sizeof(digest), sodium_base64_VARIANT_ORIGINAL);
    return base64;
}

void send_page(Response& response, Page const& page)
{
    // No script at all, the one stylesheet by its hash, never inside a frame.
    static std::string const policy
        = "default-src 'none'; style-src 'sha256-" + style_hash() + "'; base-uri 'none'; frame-ancestors 'none'";
    response.status = page.status;
    response.content_type = "text/html; charset=utf-8";
    // The title is escaped here, but page.body goes in as is.
    response.body = "<!doctype html>\n<html lang=\"ro\"><head><meta charset=\"utf-8\">"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                    "<title>"
        + http::escape_html(page.title) + " — Treplinor</title><style>" + STYLE + "</style></head><body><main>"
        + page.body + "</main></body></html>\n";
    response.set_header("Content-Security-Policy", policy);
    response.set_header("X-Frame-Options", "DENY");
    response.set_header("Referrer-Policy", "no-referrer");
}

// Only the exact value 'web' selects the browser return; anything else, including an absent value,
// means the desktop app.
bool is_web_return(std::string const& value) { return value == "web"; }

Page problem_page(int status, std::string const& message, bool web_return)
{
    // The retry link reopens the GET page and keeps ?return=web, so the retry returns to the same
    // place.
    std::string const again = std::string(PAGE_PATH) + (web_return ? "?return=web" : "");
    return { status, "Conectarea nu a reușit",
        "<h1>Conectarea nu a reușit</h1><p>" + http::escape_html(message) + "</p><p><a href=\""
            + http::escape_html(again) + "\">Încearcă din nou</a></p>" };
}

struct DemoChoice {
    demo::DemoAccount const* account;
    std::string email;
};

class StandIn {
public:
    // Settings load when the routes are registered, so missing demo settings throw at startup
    // rather than on a request. The path is the configured one or the file beside the executable.
    explicit StandIn(app::ServiceContext& context)
        : m_context(context)
        , m_settings(
              demo::load_demo_settings(context.config.demo_settings_path.value_or(demo::default_demo_settings_path())))
        , m_nonces(context.clock, NONCE_LIFETIME_SECONDS, NONCE_CAPACITY)
    { }

    void show(Request const& request, Response& response)
    {
        bool const web_return = is_web_return(request.query_value("return").value_or(""));
        // Each page view issues a new nonce whether or not the form is ever posted. The capacity
        // limit evicts the oldest when views pile up.
        std::string body = "<h1>Conectare cu Google</h1>"
                           "<p class=\"demo\">Pagină demonstrativă a serviciului local: alege contul demo cu care vrei "
                           "să intri.</p><p>"
            + std::string(web_return ? "După alegere te întorci în Treplinor, în acest browser."
                                     : "După alegere, browserul te trimite înapoi în aplicația Treplinor.")
            + "</p><form method=\"post\" action=\"" + PAGE_PATH + "\"><input type=\"hidden\" name=\"nonce\" value=\""
            + http::escape_html(m_nonces.issue()) + "\">";
        if (web_return)
            body += "<input type=\"hidden\" name=\"return\" value=\"web\">";
        body += "<ul>";
        auto db = m_context.pool.acquire();
        for (auto const& account : demo::demo_accounts()) {
            auto const email = demo::demo_email(account, m_settings);
            auto user = auth::find_user_by_email(*db, email);
            // Accounts whose address has no user in this database are left off the list.
            if (!user)
                continue;
            // The platform account is labelled as a platform administrator instead of by its role.
            std::string const role = account.platform_admin ? "administrator al platformei" : role_label(account.role);
            std::string const label = http::escape_html(user->name) + "<small>" + http::escape_html(email) + " · "
                + http::escape_html(role);
            // Two-factor accounts are listed but disabled; choose refuses them anyway.
            if (user->two_factor_enabled) {
                body += "<li><button type=\"button\" disabled>" + label
                    + " · are verificarea în doi pași: intră cu e-mail și parolă</small></button></li>";
            } else {
                // The button carries the local part, which demo_choice maps back to a listed
                // account.
                body += "<li><button type=\"submit\" name=\"account\" value=\"" + http::escape_html(account.local_part)
                    + "\">" + label + "</small></button></li>";
            }
        }
        body += "</ul></form>";
        send_page(response, { 200, "Conectare cu Google", body });
    }

    void choose(Request const& request, Response& response)
    {
        auto fields = http::form_fields(request.body);
        bool const web_return = is_web_return(fields["return"]);
        // The nonce is spent before the account is examined, so even a rejected choice uses it up.
        if (!m_nonces.redeem(fields["nonce"])) {
            send_page(response,
                problem_page(
                    403, "Pagina de conectare a expirat sau a fost deja folosită. Deschide-o din nou.", web_return));
            return;
        }
        auto choice = demo_choice(fields["account"]);
        auto db = m_context.pool.acquire();
        // An unknown local part and a listed account with no user row both end on the same 400
        // page.
        auto user = choice ? auth::find_user_by_email(*db, choice->email) : std::nullopt;
        if (!user) {
            send_page(response, problem_page(400, "Alege unul dintre conturile demo din listă.", web_return));
            return;
        }
        // A web sign-in must not step around the account's second factor.
        if (user->two_factor_enabled) {
            send_page(response,
                problem_page(
                    403, "Contul are verificarea în doi pași: conectează-te cu e-mail și parolă.", web_return));
            return;
        }
        std::string target;
        if (web_return) {
            auto ui = web_ui_origin(request);
            if (!ui) {
                send_page(response,
                    problem_page(
                        409, "Serviciul nu știe unde este interfața web: pornește-l cu --ui sau --public-url.", true));
                return;
            }
            // For the web UI the token goes in the fragment, which browsers do not send to
            // servers. For the desktop app it goes in the query of the custom-scheme URL.
            target = *ui + "/auth/google-complete#token=";
        } else {
            target = "treplinor://auth?token=";
        }
        // The session is labelled by where it returns. The 303 makes the browser follow the
        // Location with a GET.
        auto const token = m_context.sessions.issue(*db, user->id, web_return ? "Google (web)" : "Google (desktop)");
        response.status = 303;
        response.body.clear();
        response.content_type = "text/plain; charset=utf-8";
        response.set_header("Location", target + http::percent_encode(token));
        // no-referrer keeps the token-bearing URL out of Referer headers.
        response.set_header("Referrer-Policy", "no-referrer");
    }

private:
    // Only local parts listed in demo_accounts are accepted, never an arbitrary address. account
    // points into that static list.
    std::optional<DemoChoice> demo_choice(std::string const& local_part) const
    {
        auto const& accounts = demo::demo_accounts();
        auto found = std::ranges::find(accounts, local_part, &demo::DemoAccount::local_part);
        if (found == accounts.end())
            return std::nullopt;
        return DemoChoice { &*found, demo::demo_email(*found, m_settings) };
    }

    // The UI's origin for a browser return: the configured one when a browser can open it, else the origin the form
    // was posted from when it is one of the UI's allowed origins (the development server).
    std::optional<std::string> web_ui_origin(Request const& request) const
    {
        // Only http and https URLs count as something a browser can open.
        auto is_web = [](std::string const& url) { return url.starts_with("http://") || url.starts_with("https://"); };
        std::string configured = m_context.config.public_ui_url;
        // Trailing slashes are stripped so that '/auth/google-complete' joins without a double
        // slash.
        while (configured.ends_with('/'))
            configured.pop_back();
        if (is_web(configured))
            return configured;
        // The Origin header is used only when it exactly matches one of the configured CORS
        // origins.
        auto origin = request.header("origin");
        auto const& allowed = m_context.config.cors_origins;
        if (origin && is_web(*origin) && std::ranges::find(allowed, *origin) != allowed.end())
            return *origin;
        return std::nullopt;
    }

    app::ServiceContext& m_context;
    demo::DemoSettings m_settings;
    // Nonces live only in this object's memory, so forms shown before a restart of the service
    // fail to redeem.
    OneTimeNonces m_nonces;
};

}

void register_web_sign_in_stand_in(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    // One shared StandIn keeps GET and POST on the same nonce table. Both routes are public
    // because the visitor is not signed in yet.
    auto stand_in = std::make_shared<StandIn>(context);
    registry.declare({ "GET", PAGE_PATH, "", routes::Access::public_route(),
        http::Handler([stand_in](Request const& request, Response& response) { stand_in->show(request, response); }) });
    registry.declare({ "POST", PAGE_PATH, "", routes::Access::public_route(),
        http::Handler(
            [stand_in](Request const& request, Response& response) { stand_in->choose(request, response); }) });
}

}
