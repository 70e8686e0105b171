/*
 * Gives a resident a signing-in user. It reuses the user found by normalized e-mail, or creates
 * one with a generated password that is sent in the mail text. It then links that user to the
 * tenant and to the apartment.
 */
#include "residents/ResidentAccount.h"

#include "auth/Accounts.h"
#include "auth/SecretTokens.h"

namespace treplinor::residents {

namespace {

// 16 hex digits: 64 random bits, short enough to type once before changing it.
std::string generated_password() { return auth::random_token().substr(0, 16); }

}

std::int64_t open_resident_account(db::Connection& db, app::ServiceContext& context, AccountRequest const& request)
{
    auto const email = auth::normalize_email(request.email);
    std::int64_t user_id = 0;
    if (auto const existing = auth::find_user_by_email(db, email)) {
        user_id = existing->id;
    } else {
        // The plain password lives only in this scope: it is hashed into the user row and written
        // into the message.
        auto const password = generated_password();
        user_id = auth::create_user(db,
            { .name = request.name,
                .email = email,
                .password_hash = context.hasher.hash(password),
                .privacy_accepted = false },
            app::iso_utc(context.clock.now()));
        context.outbox.send(db, email, "Contul tău de locatar Treplinor",
            "Ți-am creat un cont de locatar. Te conectezi cu adresa " + email + " și parola " + password
                + ". Schimbă parola după prima conectare.");
    }
    // INSERT OR IGNORE makes a repeated call for the same tenant and user a no-op.
    db.prepare("INSERT OR IGNORE INTO tenant_users (tenant_id, user_id, role) VALUES (?, ?, 'resident')")
        .bind_all({ request.tenant_id, user_id })
        .run();
    // Likewise, a second call for the same unit and user adds no second link.
    db.prepare("INSERT OR IGNORE INTO apartment_residents (apartment_id, user_id, tenant_id) VALUES (?, ?, ?)")
        .bind_all({ request.apartment_id, user_id, request.tenant_id })
        .run();
    return user_id;
}

}
