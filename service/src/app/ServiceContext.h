#pragma once

#include "app/BackgroundTasks.h"
#include "app/Clock.h"
#include "app/ServiceOptions.h"
#include "app/WriteGenerations.h"
#include "auth/LoginThrottle.h"
#include "auth/PasswordHasher.h"
#include "auth/PasswordReset.h"
#include "auth/Sessions.h"
#include "auth/TwoFactor.h"
#include "db/ConnectionPool.h"
#include "db/SqlDialect.h"
#include "mail/Outbox.h"

namespace treplinor::app {

// What every route needs, built once per service instance.
struct ServiceContext {
    ServiceContext(ServiceConfig config, Clock const& clock);

    ServiceConfig config;
    Clock const& clock;
    db::ConnectionPool pool;
    db::SqlDialect const& dialect;
    auth::PasswordHasher hasher;
    auth::Sessions sessions;
    auth::TwoFactor two_factor;
    auth::PasswordResets password_resets;
    mail::Outbox outbox;
    // Moved on by every request that may have written, so that cached answers know when they are stale.
    WriteGenerations writes;
    auth::LoginThrottle login_by_account_and_address;
    auth::LoginThrottle login_by_address;
    auth::LoginThrottle reset_requests_by_address;
    auth::LoginThrottle two_factor_challenges_by_account;
    auth::LoginThrottle two_factor_wrong_codes_by_account;
    // Last, so that it finishes its queue while everything its tasks use still exists.
    BackgroundTasks background;
};

}
