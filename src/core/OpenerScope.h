#pragma once

#include <string_view>

namespace Treplinor {

// What the page may ask the URL opener to open: web pages and mail links.
// Local files, other programs' schemes and scripts stay out of reach.
bool in_opener_scope(std::string_view url);

}
