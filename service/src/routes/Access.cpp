/*
 * Describes a route's access rule: which kinds depend on a module, a text label for each kind, and
 * the check that admits a request. Module grades come from the caller, and 'W' also satisfies a
 * read. Permission kinds look up the role's permission keys instead of a grade.
 */
#include "routes/Access.h"

#include "tenancy/PermissionSnapshot.h"

namespace treplinor::routes {

// These kinds are judged against a module; the rest ignore the route's module.
bool Access::needs_module() const
{
    switch (m_kind) {
    case AccessKind::OwnOrRead:
    case AccessKind::Read:
    case AccessKind::Write:
    case AccessKind::Permission:
        return true;
    default:
        return false;
    }
}

std::string Access::label() const
{
    switch (m_kind) {
    case AccessKind::Public:
        return "public";
    case AccessKind::SignedIn:
        return "signed-in";
    case AccessKind::Member:
        return "member";
    case AccessKind::OwnOrRead:
        return "own-or-read";
    case AccessKind::Read:
        return "read";
    case AccessKind::Write:
        return "write";
    case AccessKind::Permission:
        return "permission:" + m_key;
    }
    return {};
}

bool Access::allows(tenancy::TenantRequest const& call, std::string_view module) const
{
    switch (m_kind) {
    case AccessKind::Public:
    case AccessKind::SignedIn:
    case AccessKind::Member:
    case AccessKind::OwnOrRead: // the handler narrows the rows
        return true;
    case AccessKind::Read: {
        char const grade = call.grade(module);
        return grade == 'R' || grade == 'W';
    }
    case AccessKind::Write:
        return call.grade(module) == 'W';
    case AccessKind::Permission:
        // The key set depends on the tenant role and, separately, on platform-admin standing.
        return tenancy::permission_keys_for(call.tenant.role, call.user.is_platform_admin).contains(m_key);
    }
    // Reached only for a value outside the listed kinds, which is refused.
    return false;
}

}
