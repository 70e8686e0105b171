/*
 * Implements four anonymous endpoints and three signed-in ones, and registers all seven. Each
 * anonymous handler reads its body through BodyReader and calls finish() before any lookup. It
 * then consults the in-memory throttles in ServiceContext, records failures and clears them on
 * success. Login either issues a session or, when the second factor is on, starts a challenge and
 * mails its code; verify-2fa turns that challenge into a session. Forgot-password answers at once
 * and leaves the lookup and the mail to the background queue. Reset-password spends the token,
 * sets the new hash and revokes every session inside one transaction.
 */
#include "auth/AuthRoutes.h"

#include "auth/Accounts.h"
#include "auth/RequestAuth.h"
#include "http/ApiError.h"
#include "http/ClientAddress.h"
#include "http/FormEncoding.h"
#include "routes/RouteRegistry.h"
#include "validation/BodyReader.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace treplinor::auth {

using http::ApiError;
using http::Json;
using http::Request;
using http::Response;
using http::ValidationErrors;
using validation::BodyReader;
using validation::FieldSpec;

namespace {

// Compared with std::string::size, so it counts bytes and a multibyte character counts more than
// once.
constexpr std::size_t MIN_PASSWORD_LENGTH = 8;

std::string const WRONG_CREDENTIALS = "E-mailul sau parola nu sunt corecte.";
std::string const SPENT_TEMP_TOKEN = "Codul nu mai poate fi folosit. Autentifică-te din nou.";
std::string const BAD_RESET_LINK = "Linkul de resetare este invalid sau a expirat.";
std::string const ENTER_CODE = "Introdu codul primit pe e-mail.";

FieldSpec const EMAIL { .name = "email",
    .required = true,
    .max_length = 254,
    .required_message = "Introdu adresa de e-mail.",
    .invalid_message = "Adresa de e-mail nu este validă." };
// Blanks are part of a password. Its bound is in bytes, checked below.
FieldSpec const PASSWORD { .name = "password",
    .required = true,
    .max_length = std::numeric_limits<std::size_t>::max(),
    .trim = false,
    .required_message = "Parola este obligatorie." };
// Optional at the reader level; reset_password asks for it only after the password itself has
// passed.
FieldSpec const PASSWORD_CONFIRMATION {
    .name = "password_confirmation", .max_length = std::numeric_limits<std::size_t>::max(), .trim = false
};
// Hashing is deliberately slow; a bound on the input keeps one request from costing more.
constexpr std::size_t MAX_PASSWORD_BYTES = 1024;

// Reads the password untrimmed. An over-long one is added to the reader's errors and still
// returned, so callers must read it before body.finish().
std::string read_password(BodyReader& body)
{
    auto password = body.text(PASSWORD).value_or("");
    if (password.size() > MAX_PASSWORD_BYTES)
        body.errors().add(
            PASSWORD.name, "Parola poate avea cel mult " + std::to_string(MAX_PASSWORD_BYTES) + " de caractere.");
    return password;
}
FieldSpec const DEVICE_NAME { .name = "device_name", .max_length = 255 };
// Missing and over-long tokens get the same message as a spent one.
FieldSpec const TEMP_TOKEN { .name = "temp_token",
    .required = true,
    .max_length = 256,
    .required_message = SPENT_TEMP_TOKEN,
    .invalid_message = SPENT_TEMP_TOKEN };
// The 64-character bound applies to the raw text; verify_two_factor then keeps only its digits.
FieldSpec const CODE { .name = "code", .required = true, .max_length = 64, .required_message = ENTER_CODE };
FieldSpec const RESET_TOKEN { .name = "token",
    .required = true,
    .max_length = 256,
    .required_message = "Linkul de resetare a parolei nu este complet.",
    .invalid_message = "Linkul de resetare a parolei nu este complet." };

// Normalizes first, and checks the shape only when the reader has not already flagged the field,
// so a missing address gets one message rather than two.
std::string checked_email(BodyReader& body)
{
    auto email = normalize_email(body.text(EMAIL).value_or(""));
    if (!body.errors().has(EMAIL.name) && !looks_like_email(email))
        body.errors().add(EMAIL.name, EMAIL.invalid_message);
    return email;
}

// The wait handed to too_many_attempts is never below one second and is narrowed to int.
void throw_if_throttled(LoginThrottle& throttle, std::string const& key)
{
    if (auto wait = throttle.retry_after(key))
        throw ApiError::too_many_attempts(static_cast<int>(std::max<std::int64_t>(1, *wait)));
}

// Issues a session for this device and returns its token together with the user's public JSON.
Json signed_in(app::ServiceContext& context, db::Connection& db, User const& user, std::string const& device)
{
    return { { "token", context.sessions.issue(db, user.id, device) }, { "user", user_json(user) } };
}

void login(app::ServiceContext& context, Request const& request, Response& response)
{
    BodyReader body(request);
    auto const email = checked_email(body);
    auto const password = read_password(body);
    auto const device = body.text(DEVICE_NAME).value_or("desktop");
    body.finish();

    auto const address = http::client_address(request, context.config.trusted_proxy);
    auto const account_key = email + "|" + address;
    throw_if_throttled(context.login_by_account_and_address, account_key);

    // The pooled connection is a temporary held only for this lookup; another is acquired below
    // for the session or the challenge.
    auto user = find_user_by_email(*context.pool.acquire(), email);
    // An unknown e-mail still runs one verification against the decoy hash, so both failures take
    // comparable time and end in the same 401.
    bool const valid = user ? context.hasher.verify(user->password_hash, password)
                            : (context.hasher.verify_nothing(password), false);
    if (!valid) {
        // Every local program shares one address, so a caller over its limit is refused only its failures: the
        // correct password of another account behind the same address still signs in.
        throw_if_throttled(context.login_by_address, address);
        context.login_by_account_and_address.record_failure(account_key);
        context.login_by_address.record_failure(address);
        throw ApiError(401, WRONG_CREDENTIALS);
    }
    // Only the pair's record is cleared; failures counted for the whole address stay.
    context.login_by_account_and_address.clear(account_key);

    auto db = context.pool.acquire();
    if (user->two_factor_enabled) {
        auto const account = std::to_string(user->id);
        // Each challenge is recorded as a failure before it is answered. With a limit of 5, the
        // sixth sign-in inside the window is refused, however the earlier codes went.
        throw_if_throttled(context.two_factor_challenges_by_account, account);
        context.two_factor_challenges_by_account.record_failure(account);
        auto challenge = context.two_factor.start(*db, user->id, device);
        context.outbox.send(*db, user->email, "Codul tău de verificare Treplinor",
            "Codul tău de verificare este " + challenge.code
                + ". Este valabil 10 minute. Dacă nu ai încercat să te conectezi, schimbă-ți parola.");
        // Only the temp token goes back in the answer; the code travels by mail alone.
        response.json(200, { { "requires_2fa", true }, { "temp_token", challenge.temp_token } });
        return;
    }
    response.json(200, signed_in(context, *db, *user, device));
}

void verify_two_factor(app::ServiceContext& context, Request const& request, Response& response)
{
    BodyReader body(request);
    auto const temp_token = body.text(TEMP_TOKEN).value_or("");
    // Spaces and dashes typed between the digits are ignored.
    std::string code;
    // "123-456" becomes "123456". Letters are dropped as well, so "12a456" keeps five digits and
    // fails the length check.
    std::ranges::copy_if(
        body.text(CODE).value_or(""), std::back_inserter(code), [](unsigned char c) { return std::isdigit(c); });
    // Skipped when the reader already reported the field, so the field gets one message.
    if (!body.errors().has(CODE.name)) {
        if (code.empty())
            body.errors().add(CODE.name, ENTER_CODE);
        else if (code.size() != 6)
            body.errors().add(CODE.name, "Codul are 6 cifre.");
    }
    body.finish();

    auto db = context.pool.acquire();
    // Resolved before the check so that an account over its wrong-code budget is refused even with
    // a correct code. When the token names no account, this throttle is neither checked nor fed.
    auto const account = context.two_factor.account_of(*db, temp_token);
    if (account)
        throw_if_throttled(context.two_factor_wrong_codes_by_account, std::to_string(*account));
    auto const check = context.two_factor.check(*db, temp_token, code);
    // Every outcome except Verified counts against the known account, a spent token included. The
    // budget therefore spans all of the account's challenges.
    if (check.outcome != TwoFactorCheck::Outcome::Verified && account)
        context.two_factor_wrong_codes_by_account.record_failure(std::to_string(*account));
    switch (check.outcome) {
    case TwoFactorCheck::Outcome::Spent:
        throw ApiError::validation("temp_token", SPENT_TEMP_TOKEN);
    case TwoFactorCheck::Outcome::WrongCode: {
        ValidationErrors wrong;
        wrong.add("code",
            "Codul introdus nu este corect. Mai ai " + std::to_string(check.attempts_left)
                + (check.attempts_left == 1 ? " încercare." : " încercări."));
        // A 422 whose field error carries the remaining attempts; attempts_left of 1 picks the
        // singular word.
        throw ApiError(422, "Codul introdus nu este corect.", wrong.to_json());
    }
    case TwoFactorCheck::Outcome::Verified:
        break;
    }
    // The user may have been removed since the challenge began; that case is answered as a spent
    // token.
    auto user = find_user_by_id(*db, check.user_id);
    if (!user)
        throw ApiError::validation("temp_token", SPENT_TEMP_TOKEN);
    response.json(200, signed_in(context, *db, *user, check.device_name));
}

void forgot_password(app::ServiceContext& context, Request const& request, Response& response)
{
    BodyReader body(request);
    auto const email = checked_email(body);
    body.finish();

    // Every request counts, found or not: the limit protects inboxes as much as accounts.
    auto const address = http::client_address(request, context.config.trusted_proxy);
    throw_if_throttled(context.reset_requests_by_address, address);
    // Recorded before any lookup. With a limit of 5, the sixth request from one address inside the
    // window is refused.
    context.reset_requests_by_address.record_failure(address);

    // Looked up and written after the answer, so that a known address takes no longer to answer than another.
    context.background.post([&context, email] {
        auto db = context.pool.acquire();
        auto user = find_user_by_email(*db, email);
        if (!user)
            return;
        auto const token = context.password_resets.create(*db, user->id);
        // The e-mail is percent-encoded for the query string; the token is appended as it is.
        auto const link = context.config.public_ui_url + "/reset-password?token=" + token
            + "&email=" + http::percent_encode(user->email);
        context.outbox.send(*db, user->email, "Resetarea parolei Treplinor",
            "Ai cerut o parolă nouă pentru contul Treplinor. Deschide linkul de mai jos (valabil 60 de minute): " + link
                + " Dacă nu ai cerut tu resetarea, ignoră acest mesaj.");
    });
    // The same answer whether or not the address has an account.
    response.json(
        200, { { "message", "Dacă adresa are un cont Treplinor, îți trimitem un link pentru resetarea parolei." } });
}

void reset_password(app::ServiceContext& context, Request const& request, Response& response)
{
    BodyReader body(request);
    auto const token = body.text(RESET_TOKEN).value_or("");
    // A token shorter than 16 characters is rejected without touching the database.
    if (!body.errors().has(RESET_TOKEN.name) && token.size() < 16)
        body.errors().add(RESET_TOKEN.name, RESET_TOKEN.invalid_message);
    auto const email = checked_email(body);
    auto const password = read_password(body);
    auto const confirmation = body.text(PASSWORD_CONFIRMATION).value_or("");
    auto& errors = body.errors();
    // The password rules apply in order and stop at the first that fails: length, then a present
    // confirmation, then a matching one.
    if (!errors.has(PASSWORD.name)) {
        if (password.size() < MIN_PASSWORD_LENGTH)
            errors.add(PASSWORD.name, "Parola trebuie să aibă cel puțin 8 caractere.");
        else if (!errors.has(PASSWORD_CONFIRMATION.name) && confirmation.empty())
            errors.add(PASSWORD_CONFIRMATION.name, "Confirmă parola.");
        else if (!errors.has(PASSWORD_CONFIRMATION.name) && confirmation != password)
            errors.add(PASSWORD_CONFIRMATION.name, "Parolele nu coincid.");
    }
    body.finish();

    // Hashed before the connection and the transaction are taken, so the slow hashing does not run
    // while they are held.
    auto const new_hash = context.hasher.hash(password);
    auto db = context.pool.acquire();
    db::Transaction transaction(*db);
    // redeem also requires the token to belong to this e-mail, so a token alone does not choose
    // the account.
    auto user_id = context.password_resets.redeem(*db, token, email);
    if (!user_id)
        throw ApiError::validation("token", BAD_RESET_LINK);
    set_password_hash(*db, *user_id, new_hash);
    // Whoever knew the old password must not stay signed in.
    context.sessions.revoke_all(*db, *user_id);
    // Spending the token, the new hash and the revoked sessions are all written in this one
    // commit.
    transaction.commit();
    response.json(200, { { "message", "Parola a fost schimbată." } });
}

}

void register_auth_routes(routes::RouteRegistry& registry, app::ServiceContext& context)
{
    using routes::Access;
    // Binds a plain action to the shared context, captured by reference, so the context must
    // outlive every handler registered here.
    auto anonymous = [&context](void (*action)(app::ServiceContext&, Request const&, Response&)) {
        return http::Handler(
            [&context, action](Request const& request, Response& response) { action(context, request, response); });
    };
    registry.declare({ "POST", "/api/v1/auth/login", "", Access::public_route(), anonymous(login) });
    registry.declare({ "POST", "/api/v1/auth/verify-2fa", "", Access::public_route(), anonymous(verify_two_factor) });
    registry.declare(
        { "POST", "/api/v1/auth/forgot-password", "", Access::public_route(), anonymous(forgot_password) });
    registry.declare({ "POST", "/api/v1/auth/reset-password", "", Access::public_route(), anonymous(reset_password) });

    registry.declare({ "GET", "/api/v1/me", "", Access::signed_in(),
        AuthenticatedHandler([](AuthenticatedRequest& call, Response& response) {
            response.json(200, { { "data", user_json(call.user) } });
        }) });
    registry.declare({ "POST", "/api/v1/me/accept-privacy", "", Access::signed_in(),
        AuthenticatedHandler([](AuthenticatedRequest& call, Response& response) {
            accept_privacy(call.db, call.user.id);
            // The in-memory copy is updated to match the row just written, so the answer needs no
            // second read.
            call.user.privacy_accepted = true;
            response.json(200, { { "data", user_json(call.user) } });
        }) });
    registry.declare({ "POST", "/api/v1/logout", "", Access::signed_in(),
        AuthenticatedHandler([&context](AuthenticatedRequest& call, Response& response) {
            // Only the session that made this call is revoked; other devices stay signed in.
            context.sessions.revoke(call.db, call.token);
            response.no_content();
        }) });
}

}
