/*
 * Declares three routes: the signed-in user's associations, the permission snapshot for the
 * association named in the request header, and a member's resident section switches. The first two
 * take the signed-in handler and resolve membership themselves, so they also answer when no
 * association is chosen. The third relies on the router's member check and reads the tenant id
 * from the scoped request.
 */
#include "tenancy/TenancyRoutes.h"

#include "tenancy/PermissionSnapshot.h"
#include "tenancy/TenantContext.h"

namespace treplinor::tenancy {

using http::Json;
using http::Response;

namespace {

Json my_tenants(db::Connection& db, std::int64_t user_id)
{
    // An empty array when the user belongs nowhere; ordering by name then id keeps associations
    // with one name in a fixed order, and each role is returned as stored, not normalised.
    Json list = Json::array();
    auto stmt
        = db.prepare("SELECT t.id, t.name, t.slug, m.role FROM tenant_users m JOIN tenants t ON t.id = m.tenant_id "
                     "WHERE m.user_id = ? ORDER BY t.name, t.id");
    stmt.bind(1, user_id);
    while (stmt.step())
        list.push_back(
            { { "id", stmt.int64(0) }, { "name", stmt.text(1) }, { "slug", stmt.text(2) }, { "role", stmt.text(3) } });
    return list;
}

Json snapshot(db::Connection& db, auth::User const& user, std::optional<Membership> const& tenant)
{
    // With no association chosen, the snapshot keeps the platform admin flag but lists no
    // permissions and no features.
    if (!tenant) {
        return { { "tenant_id", nullptr }, { "tenant_name", nullptr }, { "role", nullptr },
            { "is_platform_admin", user.is_platform_admin }, { "permissions", Json::array() },
            { "features", Json::object() } };
    }
    return {
        { "tenant_id", tenant->tenant_id },
        { "tenant_name", tenant->tenant_name },
        { "role", tenant->role },
        { "is_platform_admin", user.is_platform_admin },
        { "permissions", permission_keys_for(tenant->role, user.is_platform_admin) },
        { "features", feature_switches(db, tenant->tenant_id) },
    };
}

}

void register_tenancy_routes(routes::RouteRegistry& registry, app::ServiceContext&)
{
    using routes::Access;
    registry.declare({ "GET", "/api/v1/tenants/mine", "", Access::signed_in(),
        auth::AuthenticatedHandler([](auth::AuthenticatedRequest& call, Response& response) {
            response.json(200, { { "data", my_tenants(call.db, call.user.id) } });
        }) });
    // Without "X-Tenant-ID" the snapshot is the empty one; with it, the user must belong there.
    registry.declare({ "GET", "/api/v1/me/permissions", "", Access::signed_in(),
        auth::AuthenticatedHandler([](auth::AuthenticatedRequest& call, Response& response) {
            // An absent or empty header gives the empty snapshot; a header naming an association
            // the user is not in throws forbidden.
            auto tenant = requested_tenant(call.db, call.user, call.request);
            response.json(200, { { "data", snapshot(call.db, call.user, tenant) } });
        }) });
    registry.declare({ "GET", "/api/v1/resident/sections", "", Access::member(),
        TenantHandler([](TenantRequest& call, Response& response) {
            response.json(200, { { "data", resident_sections(call.db, call.tenant.tenant_id) } });
        }) });
}

}
