/*
 * Assembles the update settings from built-in values; environment variables can replace the
 * endpoint and public key only when the build enables test overrides.
 */
#include "host/UpdateSettingsSource.h"

#include "core/AppIdentity.h"
#include "updates/UpdateBuildSettings.h"

namespace Treplinor {

namespace {

std::string setting(EnvironmentLookup const& environment, char const* test_variable, std::string_view built_in)
{
    // With overrides off the environment is never read.
    if (!UPDATE_TEST_OVERRIDES)
        return std::string(built_in);
    // An empty variable falls back to the built-in value.
    if (auto value = environment(test_variable); value && !value->empty())
        return *value;
    return std::string(built_in);
}

}

UpdateSettings update_settings(EnvironmentLookup const& environment)
{
    return {
        .endpoint = setting(environment, "TREPLINOR_TEST_UPDATE_ENDPOINT", UPDATE_ENDPOINT_SETTING),
        .public_key = setting(environment, "TREPLINOR_TEST_UPDATE_PUBLIC_KEY", UPDATE_PUBLIC_KEY_SETTING),
        .current_version = std::string(APP_IDENTITY.version),
    };
}

}
