/*
 * Checks the service's compiled module grades against the shared module table, read as JSON from
 * the source tree. One test compares both sequences index by index: id, group, access grade
 * string, and that find_module returns the very entry. The other derives each module's expected
 * access keys from the permissions its gate names. Gates that offer an alternative are the
 * exception: their key comes from a hand-kept map instead. The table is parsed once and cached,
 * and two recursive helpers walk a gate's nested allOf and anyOf objects.
 */
#include "tenancy/ModuleGrades.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>

namespace treplinor::testing {
namespace {

using nlohmann::json;

// Read from the source tree, not from what the build embedded, so a stale or wrongly embedded table shows.
json const& module_table_file()
{
    // The static is built on first use and reused by both tests. A missing or malformed file makes
    // json::parse throw, which fails whichever test asks first.
    static json const TABLE = [] {
        std::ifstream in(TREPLINOR_MODULE_TABLE_PATH);
        return json::parse(in);
    }();
    return TABLE;
}

// Spells each group the way the table's "group" field does, so the check compares string to
// string. Any value the switch does not list yields "?".
std::string group_name(tenancy::ModuleGroup group)
{
    switch (group) {
    case tenancy::ModuleGroup::Principal:
        return "principal";
    case tenancy::ModuleGroup::Administration:
        return "administrare";
    case tenancy::ModuleGroup::Accounting:
        return "contabilitate";
    }
    return "?";
}

// True if the gate, or any object nested in its allOf list, has an anyOf. Example:
// {"allOf":[{"permission":"a"},{"anyOf":[…]}]} gives true. Non-objects, including the null used
// for a missing gate, give false.
bool has_alternative(json const& gate)
{
    if (!gate.is_object())
        return false;
    if (gate.contains("anyOf"))
        return true;
    return gate.contains("allOf") && std::ranges::any_of(gate["allOf"], has_alternative);
}

// Walks the gate depth first. It appends a gate's own permission before those of its allOf parts,
// then those of its anyOf parts, separated by single spaces. Example:
// {"permission":"x","allOf":[{"permission":"y"}]} gives "x y".
void permissions_named(json const& gate, std::string& keys)
{
    if (!gate.is_object())
        return;
    if (gate.contains("permission"))
        keys += (keys.empty() ? "" : " ") + gate["permission"].get<std::string>();
    for (auto const* form : { "allOf", "anyOf" })
        if (gate.contains(form))
            for (auto const& part : gate[form])
                permissions_named(part, keys);
}

TEST(ModuleTableTest, TheServiceGradesAreTheSharedTableInItsOrder)
{
    auto const& modules = module_table_file().at("modules");
    auto const grades = tenancy::module_grades();
    // Stops before the loop, so neither sequence is indexed past its end.
    ASSERT_EQ(grades.size(), modules.size());
    for (std::size_t i = 0; i < grades.size(); ++i) {
        auto const& module = modules[i];
        SCOPED_TRACE(module.at("id").get<std::string>());
        EXPECT_EQ(grades[i].id, module.at("id").get<std::string>());
        EXPECT_EQ(group_name(grades[i].group), module.at("group").get<std::string>());
        EXPECT_EQ(grades[i].grades, module.at("access").get<std::string>());
        // Comparing addresses requires find_module to point into the same storage that
        // module_grades exposes, not into a copy.
        EXPECT_EQ(tenancy::find_module(grades[i].id), &grades[i]);
    }
    EXPECT_EQ(tenancy::find_module("no-such-module"), nullptr);
}

TEST(ModuleTableTest, AccessKeysAreTheGatePermissionsAndOfAnAlternativeOnlyTheLesser)
{
    // A gate that accepts one of two grants opens for the lesser one; the other comes with write access elsewhere.
    // A new alternative must be added here, so that someone decides which key the graded roles are given.
    std::map<std::string, std::string> const with_alternative {
        { "transmite-index", "" }, // the resident_meter_submit switch opens it without a key
        { "citiri-contoare", "meters.validate" },
        { "citiri-distribuitori", "meters.validate" },
        { "incaseaza-plata", "payments.record_cash" },
        { "perioade-contabile", "accounting.audit_period" },
    };
    std::size_t alternatives_seen = 0;
    for (auto const& module : module_table_file().at("modules")) {
        auto const id = module.at("id").get<std::string>();
        SCOPED_TRACE(id);
        auto const* grade = tenancy::find_module(id);
        ASSERT_NE(grade, nullptr);
        // A module without a gate gets null here. It then has no alternative and names no
        // permission, so its access_keys must be empty.
        auto const gate = module.value("gate", json());
        if (has_alternative(gate)) {
            // ASSERT ends the test, so the at() below never throws on an id that is missing from
            // the map.
            ASSERT_TRUE(with_alternative.contains(id)) << "decide which key of the alternative the graded roles hold";
            EXPECT_EQ(grade->access_keys, with_alternative.at(id));
            ++alternatives_seen;
            continue;
        }
        std::string expected;
        permissions_named(gate, expected);
        EXPECT_EQ(grade->access_keys, expected);
    }
    // Each module counted here was found in the map. An equal count therefore means no map entry
    // is left over for a module that lost its alternative or left the table.
    EXPECT_EQ(alternatives_seen, with_alternative.size());
}

}
}
