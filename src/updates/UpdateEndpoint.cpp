/*
 * Builds the update URL by putting the platform's target and arch and the running version into the
 * placeholders of an endpoint template.
 */
#include "updates/UpdateEndpoint.h"

namespace Treplinor {

namespace {

void replace_all(std::string& text, std::string_view placeholder, std::string_view value)
{
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // replaced again.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}

std::string fill_update_endpoint(
    std::string_view endpoint_template, UpdatePlatform const& platform, std::string_view current_version)
{
    std::string url(endpoint_template);
    replace_all(url, "{{target}}", platform.target);
    replace_all(url, "{{arch}}", platform.arch);
    replace_all(url, "{{current_version}}", current_version);
    return url;
}

}
