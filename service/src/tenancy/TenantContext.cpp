/*
 * Resolves which association a signed-in request acts for and hands handlers a TenantRequest
 * carrying it. requested_tenant reads "X-Tenant-ID" and checks membership in tenant_users.
 * tenant_scoped requires that membership, running inside authentication so the user is known
 * first. grade gives the member's letter for a module.
 */
#include "tenancy/TenantContext.h"

#include "http/ApiError.h"
#include "tenancy/ModuleGrades.h"
#include "tenancy/Roles.h"

namespace treplinor::tenancy {

namespace {

std::string const NOT_A_MEMBER = "Nu ai acces la această asociație.";

}

char TenantRequest::grade(std::string_view module_id) const
{
    // A platform admin gets 'W' for any module id, even one missing from the table.
    if (user.is_platform_admin)
        return 'W';
    auto const* module = find_module(module_id);
    return module ? grade_of(*module, tenant.role) : '-';
}

std::optional<Membership> find_membership(db::Connection& db, std::int64_t user_id, std::int64_t tenant_id)
{
    auto stmt
        = db.prepare("SELECT t.id, t.name, t.slug, m.role FROM tenant_users m JOIN tenants t ON t.id = m.tenant_id "
                     "WHERE m.user_id = ? AND m.tenant_id = ?");
    stmt.bind_all({ user_id, tenant_id });
    if (!stmt.step())
        return std::nullopt;
    // The role is normalised here so grade_of and the permission lookup see canonical names.
    return Membership { stmt.int64(0), stmt.text(1), stmt.text(2), normalize_role(stmt.text(3)) };
}

std::optional<Membership> requested_tenant(db::Connection& db, auth::User const& user, http::Request const& request)
{
    auto header = request.header("x-tenant-id");
    // A missing or empty header means no association was chosen, which is not an error here;
    // tenant_scoped turns it into a bad request.
    if (!header || header->empty())
        return std::nullopt;
    auto id = http::parse_id(*header);
    // An id that is not a number names no association the user could belong to.
    auto membership = id ? find_membership(db, user.id, *id) : std::nullopt;
    if (!membership)
        throw http::ApiError::forbidden(NOT_A_MEMBER);
    return membership;
}

http::Handler tenant_scoped(app::ServiceContext& context, TenantHandler handler)
{
    return auth::authenticated(
        context, [handler = std::move(handler)](auth::AuthenticatedRequest& call, http::Response& response) {
            auto membership = requested_tenant(call.db, call.user, call.request);
            if (!membership)
                throw http::ApiError::bad_request("Alege mai întâi o asociație (lipsește antetul X-Tenant-ID).");
            // The membership is moved into the request, so the handler sees the association id,
            // name, slug and normalised role.
            TenantRequest tenant_request { call.request, call.db, call.user, std::move(*membership) };
            handler(tenant_request, response);
        });
}

}
