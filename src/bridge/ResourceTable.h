#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace Treplinor {

// Objects the page refers to by id (an update record, for one) until it
// closes them.
class ResourceTable {
public:
    std::uint32_t add(nlohmann::json resource);
    bool close(std::uint32_t id);

private:
    std::mutex m_mutex;
    std::map<std::uint32_t, nlohmann::json> m_resources;
    std::uint32_t m_next_id { 1 };
};

}
