#pragma once

#include <string>
#include <string_view>

namespace Treplinor {

// The UI shows these rejection texts to the user as they are.
inline constexpr std::string_view BODY_MUST_BE_BYTES = "Fișierul trebuie trimis ca octeți.";
inline constexpr std::string_view FILE_TYPE_NOT_ALLOWED = "Tip de fișier nepermis.";

inline std::string write_failed(std::string_view system_error)
{
    return "Nu am putut scrie fișierul: " + std::string(system_error);
}

// Inside the user's temporary folder; files opened with the default
// application stay there.
inline constexpr std::string_view OPENED_FILES_FOLDER = "treplinor-pdf";

}
