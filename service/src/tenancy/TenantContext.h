#pragma once

#include "app/ServiceContext.h"
#include "auth/RequestAuth.h"
#include "http/Http.h"

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::tenancy {

struct Membership {
    std::int64_t tenant_id = 0;
    std::string tenant_name;
    std::string slug;
    std::string role;
};

struct TenantRequest {
    http::Request const& request;
    db::Connection& db;
    auth::User const& user;
    Membership tenant;

    // The user's letter for a module: platform operators have full access inside associations they belong to.
    char grade(std::string_view module_id) const;
};

using TenantHandler = std::function<void(TenantRequest&, http::Response&)>;

std::optional<Membership> find_membership(db::Connection& db, std::int64_t user_id, std::int64_t tenant_id);

// The association named by "X-Tenant-ID", which the user must belong to (403 otherwise); nullopt when no header.
std::optional<Membership> requested_tenant(db::Connection& db, auth::User const& user, http::Request const& request);

// Wraps a handler so that it runs only for a signed-in member of the association in "X-Tenant-ID".
http::Handler tenant_scoped(app::ServiceContext& context, TenantHandler handler);

}
