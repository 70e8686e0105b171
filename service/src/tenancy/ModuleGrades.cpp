/*
 * Parses the embedded module table once, checks it, and keeps each module's id, group, per-role
 * grade string and gate permission keys. The first call to module_grades builds a function-local
 * static ModuleTable from the first embedded file. A malformed table throws at that moment, a
 * std::logic_error from `fail` or a JSON parsing or access error, and never later. The views in
 * each ModuleGrade point into strings the table owns, so they live as long as that static.
 * find_module scans by id, and grade_of picks the letter at the role's position in ROLES.
 */
#include "tenancy/ModuleGrades.h"

#include "app/EmbeddedFile.h"
#include "tenancy/Roles.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace treplinor::tenancy {

// modules/modules.json, the table the UI's catalogue is built from too, compiled in by service/CMakeLists.txt.
std::span<EmbeddedFile const> embedded_module_table();

namespace {

using nlohmann::json;

// Every message names the module id or table section where the problem was found.
[[noreturn]] void fail(std::string const& where, std::string const& what)
{
    throw std::logic_error("module table: " + where + ": " + what);
}

ModuleGroup group_named(std::string const& name, std::string const& where)
{
    if (name == "principal")
        return ModuleGroup::Principal;
    if (name == "administrare")
        return ModuleGroup::Administration;
    if (name == "contabilitate")
        return ModuleGroup::Accounting;
    fail(where, "unknown group \"" + name + "\"");
}

// One letter per role, each W, R, P or -: with nine roles "WWRRRRR-P" passes, while "WWR" fails on
// length.
bool is_grade(std::string const& grades)
{
    return grades.size() == ROLES.size() && grades.find_first_not_of("WRP-") == std::string::npos;
}

// The keys every holder of the gate has: all that an allOf asks for, and of an anyOf only its first alternative's.
// The table lists the lesser alternative first; roles reach the others through write access elsewhere.
void collect_access_keys(json const& gate, std::string const& where, std::string& keys)
{
    // These two gates, like a "feature" gate below, add no keys, so a module gated only by them
    // gets an empty key list.
    if (gate == "adminMenu" || gate == "always")
        return;
    if (!gate.is_object() || gate.size() != 1)
        fail(where, "a gate is \"adminMenu\", \"always\" or an object with one key");
    auto const entry = gate.items().begin();
    auto const& form = entry.key();
    auto const& operand = entry.value();
    if (form == "feature")
        return;
    if (form == "permission") {
        if (!keys.empty())
            keys += ' ';
        // Keys are joined by single spaces in the order they are met; a repeated key is kept twice
        // here and only merged when added to a set.
        keys += operand.get<std::string>();
        return;
    }
    if ((form != "allOf" && form != "anyOf") || !operand.is_array() || operand.empty())
        fail(where, "unknown gate form \"" + form + "\" or an empty list");
    if (form == "anyOf") {
        // Only the first alternative counts: {"anyOf":[{"permission":"a"},{"permission":"b"}]}
        // adds "a" alone.
        collect_access_keys(operand.front(), where, keys);
        return;
    }
    // Every part counts: {"allOf":[{"permission":"a"},{"feature":"x"}]} adds "a".
    for (auto const& part : operand)
        collect_access_keys(part, where, keys);
}

class ModuleTable {
public:
    explicit ModuleTable(std::string_view text)
    {
        auto const table = json::parse(text);
        auto const& roles = table.at("roles");
        // The table's roles must equal ROLES element by element and in order, since a grade's i-th
        // letter belongs to ROLES[i].
        if (!std::ranges::equal(roles, ROLES, [](json const& role, std::string_view name) { return role == name; }))
            fail("roles", "not the roles in the order of the grade letters");
        for (auto const& module : table.at("modules")) {
            auto const id = module.at("id").get<std::string>();
            auto const grades = module.at("access").get<std::string>();
            if (!is_grade(grades))
                fail(id, "access \"" + grades + "\" is not one of W, R, P or - per role");
            std::string keys;
            if (module.contains("gate"))
                collect_access_keys(module.at("gate"), id, keys);
            // The duplicate check runs before the push, so the second occurrence of an id stops
            // the parse.
            if (std::ranges::find(m_modules, std::string_view(id), &ModuleGrade::id) != m_modules.end())
                fail(id, "appears twice");
            m_modules.push_back(ModuleGrade {
                .id = keep(id),
                .group = group_named(module.at("group").get<std::string>(), id),
                .grades = keep(grades),
                .access_keys = keep(std::move(keys)),
            });
        }
    }

    std::span<ModuleGrade const> modules() const { return m_modules; }

private:
    // A deque never moves its elements, so the views handed out stay valid for the program.
    std::string_view keep(std::string text) { return m_texts.emplace_back(std::move(text)); }

    std::deque<std::string> m_texts;
    std::vector<ModuleGrade> m_modules;
};

}

std::span<ModuleGrade const> module_grades()
{
    // Built on the first call; the language makes this static's initialisation thread-safe, and a
    // throw leaves it to be tried again on the next call.
    static ModuleTable const TABLE { embedded_module_table().front().text };
    return TABLE.modules();
}

ModuleGrade const* find_module(std::string_view id)
{
    auto const modules = module_grades();
    auto it = std::ranges::find(modules, id, &ModuleGrade::id);
    return it == modules.end() ? nullptr : &*it;
}

char grade_of(ModuleGrade const& module, std::string_view role)
{
    // role_index normalises the role, so "Administrator" reads the admin letter; an unknown role
    // reads '-'.
    auto index = role_index(role);
    return index ? module.grades[*index] : '-';
}

}
