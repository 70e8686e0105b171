#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace Treplinor {

// Anything the page may hold by id.
class Resource {
public:
    virtual ~Resource() = default;
};

// Objects the page refers to by id (an update record, for one) until it
// closes them.
class ResourceTable {
public:
    std::uint32_t add(std::shared_ptr<Resource> resource);
    bool close(std::uint32_t id);

    // None when the id is unknown, closed, or names another kind of resource.
    template<typename T>
    std::shared_ptr<T> get(std::uint32_t id)
    {
        std::lock_guard lock(m_mutex);
        auto found = m_resources.find(id);
        return found == m_resources.end() ? nullptr : std::dynamic_pointer_cast<T>(found->second);
    }

private:
    std::mutex m_mutex;
    std::map<std::uint32_t, std::shared_ptr<Resource>> m_resources;
    std::uint32_t m_next_id { 1 };
};

}
