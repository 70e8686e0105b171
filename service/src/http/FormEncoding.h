#pragma once

#include <map>
#include <string>
#include <string_view>

// Texts of HTML pages, links and HTML forms, for the few answers that are not JSON.
namespace treplinor::http {

std::string escape_html(std::string_view text);
// Everything but letters, digits and "-_.~" as %XX.
std::string percent_encode(std::string_view text);
// %XX sequences decoded (a malformed one is kept as it is); "+" is a space only in forms and query strings.
std::string percent_decode(std::string_view text, bool plus_is_space);
// An application/x-www-form-urlencoded body; the first value of a repeated name counts.
std::map<std::string, std::string> form_fields(std::string_view body);

}
