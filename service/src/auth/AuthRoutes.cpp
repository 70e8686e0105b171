#include "auth/AuthRoutes.h"

#include "auth/Accounts.h"
#include "auth/RequestAuth.h"
#include "http/ApiError.h"
#include "http/FormEncoding.h"
#include "http/JsonBody.h"

#include <algorithm>
#include <cctype>

namespace treplinor::auth {

using http::ApiError;
using http::Json;
using http::Request;
using http::Response;
using http::ValidationErrors;

namespace {

constexpr std::size_t MIN_PASSWORD_LENGTH = 8;
// Hashing is deliberately slow; a bound on the input keeps one request from costing more.
constexpr std::size_t MAX_PASSWORD_LENGTH = 1024;

std::string const WRONG_CREDENTIALS = "E-mailul sau parola nu sunt corecte.";
std::string const SPENT_TEMP_TOKEN = "Codul nu mai poate fi folosit. Autentifică-te din nou.";
std::string const BAD_RESET_LINK = "Linkul de resetare este invalid sau a expirat.";

std::string text_field(Json const& body, std::string const& field, ValidationErrors& errors)
{
    auto it = body.find(field);
    if (it == body.end() || it->is_null())
        return {};
    if (!it->is_string()) {
        errors.add(field, "Valoarea trebuie să fie un text.");
        return {};
    }
    return it->get<std::string>();
}

std::string checked_email(Json const& body, ValidationErrors& errors)
{
    auto email = normalize_email(text_field(body, "email", errors));
    if (errors.has("email"))
        return email;
    if (email.empty())
        errors.add("email", "Introdu adresa de e-mail.");
    else if (!looks_like_email(email) || email.size() > 254)
        errors.add("email", "Adresa de e-mail nu este validă.");
    return email;
}

void check_password_length(std::string const& field, std::string const& password, ValidationErrors& errors)
{
    if (password.size() > MAX_PASSWORD_LENGTH)
        errors.add(field, "Parola poate avea cel mult " + std::to_string(MAX_PASSWORD_LENGTH) + " de caractere.");
}

void throw_if_throttled(LoginThrottle& throttle, std::string const& key)
{
    if (auto wait = throttle.retry_after(key))
        throw ApiError::too_many_attempts(static_cast<int>(std::max<std::int64_t>(1, *wait)));
}

Json signed_in(app::ServiceContext& context, db::Connection& db, User const& user, std::string const& device)
{
    return { { "token", context.sessions.issue(db, user.id, device) }, { "user", user_json(user) } };
}

void login(app::ServiceContext& context, Request const& request, Response& response)
{
    auto const body = http::json_object_body(request);
    ValidationErrors errors;
    auto const email = checked_email(body, errors);
    auto const password = text_field(body, "password", errors);
    if (!errors.has("password") && password.empty())
        errors.add("password", "Parola este obligatorie.");
    check_password_length("password", password, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);

    auto const& address = request.remote_address;
    auto const account_key = email + "|" + address;
    throw_if_throttled(context.login_by_account_and_address, account_key);
    throw_if_throttled(context.login_by_address, address);

    auto user = find_user_by_email(*context.pool.acquire(), email);
    bool const valid = user ? context.hasher.verify(user->password_hash, password)
                            : (context.hasher.verify_nothing(password), false);
    if (!valid) {
        context.login_by_account_and_address.record_failure(account_key);
        context.login_by_address.record_failure(address);
        throw ApiError(401, WRONG_CREDENTIALS);
    }
    context.login_by_account_and_address.clear(account_key);

    auto device = http::optional_string(body, "device_name").value_or("desktop");
    auto db = context.pool.acquire();
    if (user->two_factor_enabled) {
        auto challenge = context.two_factor.start(*db, user->id, device);
        context.outbox.send(*db, user->email, "Codul tău de verificare Treplinor",
            "Codul tău de verificare este " + challenge.code
                + ". Este valabil 10 minute. Dacă nu ai încercat să te conectezi, schimbă-ți parola.");
        response.json(200, { { "requires_2fa", true }, { "temp_token", challenge.temp_token } });
        return;
    }
    response.json(200, signed_in(context, *db, *user, device));
}

void verify_two_factor(app::ServiceContext& context, Request const& request, Response& response)
{
    auto const body = http::json_object_body(request);
    ValidationErrors errors;
    auto const temp_token = text_field(body, "temp_token", errors);
    if (!errors.has("temp_token") && temp_token.empty())
        errors.add("temp_token", SPENT_TEMP_TOKEN);

    std::string code;
    if (auto it = body.find("code"); it != body.end() && it->is_string()) {
        std::ranges::copy_if(it->get<std::string>(), std::back_inserter(code), [](unsigned char c) { return std::isdigit(c); });
        if (code.empty())
            errors.add("code", "Introdu codul primit pe e-mail.");
        else if (code.size() != 6)
            errors.add("code", "Codul are 6 cifre.");
    } else if (it == body.end() || it->is_null()) {
        errors.add("code", "Introdu codul primit pe e-mail.");
    } else {
        errors.add("code", "Valoarea trebuie să fie un text.");
    }
    if (!errors.empty())
        throw ApiError::validation(errors);

    auto db = context.pool.acquire();
    auto const check = context.two_factor.check(*db, temp_token, code);
    switch (check.outcome) {
    case TwoFactorCheck::Outcome::Spent:
        throw ApiError::validation("temp_token", SPENT_TEMP_TOKEN);
    case TwoFactorCheck::Outcome::WrongCode: {
        ValidationErrors wrong;
        wrong.add("code", "Codul introdus nu este corect. Mai ai " + std::to_string(check.attempts_left)
                + (check.attempts_left == 1 ? " încercare." : " încercări."));
        throw ApiError(422, "Codul introdus nu este corect.", wrong.to_json());
    }
    case TwoFactorCheck::Outcome::Verified:
        break;
    }
    auto user = find_user_by_id(*db, check.user_id);
    if (!user)
        throw ApiError::validation("temp_token", SPENT_TEMP_TOKEN);
    response.json(200, signed_in(context, *db, *user, check.device_name));
}

void forgot_password(app::ServiceContext& context, Request const& request, Response& response)
{
    auto const body = http::json_object_body(request);
    ValidationErrors errors;
    auto const email = checked_email(body, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);

    // Every request counts, found or not: the limit protects inboxes as much as accounts.
    throw_if_throttled(context.reset_requests_by_address, request.remote_address);
    context.reset_requests_by_address.record_failure(request.remote_address);

    auto db = context.pool.acquire();
    if (auto user = find_user_by_email(*db, email)) {
        auto const token = context.password_resets.create(*db, user->id);
        auto const link = context.config.public_ui_url + "/reset-password?token=" + token + "&email=" + http::percent_encode(user->email);
        context.outbox.send(*db, user->email, "Resetarea parolei Treplinor",
            "Ai cerut o parolă nouă pentru contul Treplinor. Deschide linkul de mai jos (valabil 60 de minute): " + link
                + " Dacă nu ai cerut tu resetarea, ignoră acest mesaj.");
    }
    // The same answer whether or not the address has an account.
    response.json(200, { { "message", "Dacă adresa are un cont Treplinor, îți trimitem un link pentru resetarea parolei." } });
}

void reset_password(app::ServiceContext& context, Request const& request, Response& response)
{
    auto const body = http::json_object_body(request);
    ValidationErrors errors;
    auto const token = text_field(body, "token", errors);
    if (!errors.has("token") && (token.size() < 16 || token.size() > 256))
        errors.add("token", "Linkul de resetare a parolei nu este complet.");
    auto const email = checked_email(body, errors);
    auto const password = text_field(body, "password", errors);
    auto const confirmation = text_field(body, "password_confirmation", errors);
    if (!errors.has("password")) {
        if (password.empty())
            errors.add("password", "Parola este obligatorie.");
        else if (password.size() < MIN_PASSWORD_LENGTH)
            errors.add("password", "Parola trebuie să aibă cel puțin 8 caractere.");
        else if (!errors.has("password_confirmation") && confirmation.empty())
            errors.add("password_confirmation", "Confirmă parola.");
        else if (!errors.has("password_confirmation") && confirmation != password)
            errors.add("password_confirmation", "Parolele nu coincid.");
    }
    check_password_length("password", password, errors);
    if (!errors.empty())
        throw ApiError::validation(errors);

    auto const new_hash = context.hasher.hash(password);
    auto db = context.pool.acquire();
    db::Transaction transaction(*db);
    auto user_id = context.password_resets.redeem(*db, token, email);
    if (!user_id)
        throw ApiError::validation("token", BAD_RESET_LINK);
    set_password_hash(*db, *user_id, new_hash);
    // Whoever knew the old password must not stay signed in.
    context.sessions.revoke_all(*db, *user_id);
    transaction.commit();
    response.json(200, { { "message", "Parola a fost schimbată." } });
}

}

void register_auth_routes(http::Router& router, app::ServiceContext& context)
{
    auto anonymous = [&context](auto action) {
        return [&context, action](Request const& request, Response& response) { action(context, request, response); };
    };
    router.add("POST", "/api/v1/auth/login", anonymous(login));
    router.add("POST", "/api/v1/auth/verify-2fa", anonymous(verify_two_factor));
    router.add("POST", "/api/v1/auth/forgot-password", anonymous(forgot_password));
    router.add("POST", "/api/v1/auth/reset-password", anonymous(reset_password));

    router.add("GET", "/api/v1/me", authenticated(context, [](AuthenticatedRequest& call, Response& response) {
        response.json(200, { { "data", user_json(call.user) } });
    }));
    router.add("POST", "/api/v1/me/accept-privacy", authenticated(context, [](AuthenticatedRequest& call, Response& response) {
        accept_privacy(call.db, call.user.id);
        call.user.privacy_accepted = true;
        response.json(200, { { "data", user_json(call.user) } });
    }));
    router.add("POST", "/api/v1/logout", authenticated(context, [&context](AuthenticatedRequest& call, Response& response) {
        context.sessions.revoke(call.db, call.token);
        response.no_content();
    }));
}

}
