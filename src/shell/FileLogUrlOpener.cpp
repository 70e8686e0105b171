#include "shell/FileLogUrlOpener.h"

#include <fstream>

namespace Treplinor {

void FileLogUrlOpener::open_url(std::string const& url, Completion completion)
{
    std::ofstream log(m_log_path, std::ios::app);
    log << url << '\n';
    log.flush();
    if (completion)
        completion(log ? std::nullopt : std::optional<std::string>("cannot write " + m_log_path));
}

}
