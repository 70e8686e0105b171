#pragma once

#include "db/Connection.h"
#include "distribution/MonthDistributor.h"
#include "validation/BodyReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace treplinor::distribution {

struct LineBody {
    LineSpec spec;
    std::optional<std::string> description;
};

// A stored line must name an area of the association; a preview of an area since deleted shares over nobody.
enum class AreaCheck { MustExist, MayBeGone };

// Reads a distribution line (or a preview of one) from the body, recording every field's error in `body`; columns,
// apartments and utility types must be the association's own.
LineBody read_line_body(validation::BodyReader& body, db::Connection& db, std::int64_t tenant_id, AreaCheck areas);

}
