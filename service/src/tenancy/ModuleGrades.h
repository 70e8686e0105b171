#pragma once

#include <span>
#include <string_view>

namespace treplinor::tenancy {

enum class ModuleGroup { Principal, Administration, Accounting };

// One module of the UI's catalogue: who may use it ("W" full, "R" read, "P" own apartment, "-" none, one letter per
// role) and the permission keys its gate asks for, which every role with access must therefore hold.
struct ModuleGrade {
    std::string_view id;
    ModuleGroup group;
    std::string_view grades;
    std::string_view access_keys; // space separated
};

std::span<ModuleGrade const> module_grades();
ModuleGrade const* find_module(std::string_view id);
// The letter for a role; '-' for an unknown role.
char grade_of(ModuleGrade const& module, std::string_view role);

}
