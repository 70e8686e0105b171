#pragma once

#include "tenancy/TenantContext.h"

#include <string>
#include <string_view>

namespace treplinor::routes {

enum class AccessKind {
    Public, // no sign-in: signing in, password reset
    SignedIn, // any valid session
    Member, // a member of the association named by "X-Tenant-ID"
    OwnOrRead, // a member who may read the module, or see their own rows in it
    Read, // a member who may read the module; such a route stores nothing, whatever its method
    Write, // a member who may change the module
    Permission, // a member holding a permission key
};

// What a route needs before its handler runs. It has no default: every declaration must say.
class Access {
public:
    static Access public_route() { return Access(AccessKind::Public); }
    static Access signed_in() { return Access(AccessKind::SignedIn); }
    static Access member() { return Access(AccessKind::Member); }
    static Access own_or_read() { return Access(AccessKind::OwnOrRead); }
    static Access read() { return Access(AccessKind::Read); }
    static Access write() { return Access(AccessKind::Write); }
    static Access permission(std::string key) { return Access(AccessKind::Permission, std::move(key)); }

    AccessKind kind() const { return m_kind; }
    // Read, write and permission routes belong to a module; the others to none.
    bool needs_module() const;
    bool needs_membership() const { return m_kind != AccessKind::Public && m_kind != AccessKind::SignedIn; }
    // "public", "signed-in", "member", "own-or-read", "read", "write" or "permission:<key>".
    std::string label() const;

    // Whether the member may run a route of the module with this access.
    bool allows(tenancy::TenantRequest const& call, std::string_view module) const;

private:
    explicit Access(AccessKind kind, std::string key = {})
        : m_kind(kind)
        , m_key(std::move(key))
    { }

    AccessKind m_kind;
    std::string m_key;
};

}
