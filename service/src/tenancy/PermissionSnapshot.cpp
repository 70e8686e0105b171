/*
 * Derives the permission keys each role holds from the module table and a fixed list of action
 * keys, and reads an association's on/off switches. Keys for all roles are computed once, on the
 * first call to permission_keys_for, into statics indexed by the role's position in ROLES. A
 * platform admin gets every key the table and the action list name, whatever the role.
 * feature_switches and resident_sections start from a fixed name list with every switch on and let
 * stored rows set known switches on or off.
 */
#include "tenancy/PermissionSnapshot.h"

#include "tenancy/ModuleGrades.h"
#include "tenancy/Roles.h"

#include <sstream>

namespace treplinor::tenancy {

namespace {

// Keys that open no module by themselves: held by the roles that may change the named module.
struct ActionKey {
    std::string_view key;
    std::string_view module;
    bool needs_write;
};

constexpr std::array ACTION_KEYS {
    ActionKey { "bills.view", "facturi", false },
    ActionKey { "billing.configure", "coloane-tabel", true },
    ActionKey { "meters.manage", "citiri-contoare", true },
    ActionKey { "payments.record_bank", "incaseaza-plata", true },
    ActionKey { "accounting.close_period", "perioade-contabile", true },
    ActionKey { "accounting.reopen_period", "registrul-jurnal", true },
    ActionKey { "meetings.create", "sedinte", true },
    ActionKey { "meetings.manage", "sedinte", true },
    ActionKey { "providers.manage", "facturi-furnizori", true },
    ActionKey { "providers.invoices.create", "facturi-furnizori", true },
    ActionKey { "efactura.configure", "conectare-spv", true },
    ActionKey { "efactura.sync", "efactura-anaf", true },
};

// Splits on whitespace: "a b  c" adds a, b and c, and the set drops repeats across modules.
void add_keys(std::set<std::string>& keys, std::string_view list)
{
    std::istringstream in { std::string(list) };
    std::string key;
    while (in >> key)
        keys.insert(key);
}

nlohmann::json switches(db::Connection& db, std::string const& sql, std::int64_t tenant_id, auto const& names)
{
    nlohmann::json values = nlohmann::json::object();
    // Every known name starts true; rows for names outside the list are ignored, and any nonzero
    // stored value counts as on.
    for (auto name : names)
        values[std::string(name)] = true;
    auto stmt = db.prepare(sql);
    stmt.bind(1, tenant_id);
    while (stmt.step()) {
        auto name = stmt.text(0);
        if (values.contains(name))
            values[name] = stmt.int64(1) != 0;
    }
    return values;
}

}

std::set<std::string> all_permission_keys()
{
    std::set<std::string> keys;
    for (auto const& module : module_grades())
        add_keys(keys, module.access_keys);
    for (auto const& action : ACTION_KEYS)
        keys.insert(std::string(action.key));
    return keys;
}

namespace {

std::set<std::string> derive_keys(std::string_view role)
{
    std::set<std::string> keys;
    auto const normalized = normalize_role(role);
    // Residents never see the administration groups, so those modules' gates are not theirs to pass.
    bool const has_admin_menu = role_index(normalized).has_value() && normalized != "resident";
    for (auto const& module : module_grades()) {
        // A module graded '-' gives nothing; a module outside the Principal group gives its keys
        // only with the admin menu.
        if (grade_of(module, normalized) == '-')
            continue;
        if (module.group != ModuleGroup::Principal && !has_admin_menu)
            continue;
        add_keys(keys, module.access_keys);
    }
    // A role graded 'R' or 'W' on "facturi" gets "bills.view"; every other action key needs 'W' on
    // its module, and a module id missing from the table grants nothing.
    for (auto const& action : ACTION_KEYS) {
        auto const* module = find_module(action.module);
        char const grade = module ? grade_of(*module, normalized) : '-';
        // "P" reads only the member's own apartment: it never grants a key that sees every apartment's rows.
        if (action.needs_write ? grade == 'W' : grade == 'R' || grade == 'W')
            keys.insert(std::string(action.key));
    }
    return keys;
}

}

std::set<std::string> permission_keys_for(std::string_view role, bool is_platform_admin)
{
    // Both statics are built on the first call and shared after; each call returns its own copy of
    // a set.
    static auto const PLATFORM_ADMIN_KEYS = all_permission_keys();
    static auto const KEYS_BY_ROLE = [] {
        std::array<std::set<std::string>, ROLES.size()> by_role;
        for (std::size_t i = 0; i < ROLES.size(); ++i)
            by_role[i] = derive_keys(ROLES[i]);
        return by_role;
    }();
    if (is_platform_admin)
        return PLATFORM_ADMIN_KEYS;
    auto index = role_index(role);
    // A role not in ROLES gets an empty set.
    return index ? KEYS_BY_ROLE[*index] : std::set<std::string> {};
}

nlohmann::json feature_switches(db::Connection& db, std::int64_t tenant_id)
{
    return switches(
        db, "SELECT feature, enabled FROM tenant_features WHERE tenant_id = ?", tenant_id, FEATURE_SWITCHES);
}

nlohmann::json resident_sections(db::Connection& db, std::int64_t tenant_id)
{
    return switches(
        db, "SELECT section, enabled FROM resident_sections WHERE tenant_id = ?", tenant_id, RESIDENT_SECTIONS);
}

}
