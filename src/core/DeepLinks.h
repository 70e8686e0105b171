#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Treplinor {

// Form decoding of one query component: "+" is a space, then %XX.
std::string form_decode(std::string_view text);

// Every "token" value of the links whose scheme is exactly `scheme`, in the
// order of the links and of their query pairs. Host and path are not
// examined: any link of the scheme may carry a sign-in token.
std::vector<std::string> sign_in_tokens(std::vector<std::string> const& urls, std::string_view scheme);

// What the deep-link service reports of a forwarded command line: the
// arguments that are links of `scheme`.
std::vector<std::string> links_of_scheme(std::vector<std::string> const& arguments, std::string_view scheme);

// The arguments of a second launch that parse as absolute URLs, in order.
std::vector<std::string> absolute_urls(std::vector<std::string> const& arguments);

}
