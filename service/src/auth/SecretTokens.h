#pragma once

#include <string>

namespace treplinor::auth {

// 256 random bits as 64 hex digits: session, second-factor and reset tokens.
std::string random_token();
// Six decimal digits, uniformly drawn.
std::string random_code();
// What is stored instead of a token: its BLAKE2b digest in hex.
std::string token_digest(std::string const& token);
bool same_digest(std::string const& a, std::string const& b);

}
