#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace treplinor::db {

// Lower case without diacritics, so that "stefan" finds "Ștefan" the way the UI's search folds text.
std::string fold_text(std::string_view text);

// Makes fold(x) available in SQL on this connection.
void register_text_fold(sqlite3* db);

}
