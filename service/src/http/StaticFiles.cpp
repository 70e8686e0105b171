/*
 * Serves files from a built UI folder for GET and HEAD. The constructor makes the root canonical
 * once. serve joins the request path to that root, makes the result canonical and rejects anything
 * outside the root. It then sends the file found there or, for paths without a known file
 * extension, the index.html shell.
 */
#include "http/StaticFiles.h"

#include "http/ApiError.h"

#include <fstream>
#include <map>
#include <sstream>

namespace treplinor::http {

namespace {

std::string content_type_for(std::filesystem::path const& file)
{
    static std::map<std::string, std::string> const TYPES {
        { ".html", "text/html; charset=utf-8" },
        { ".js", "text/javascript; charset=utf-8" },
        { ".mjs", "text/javascript; charset=utf-8" },
        { ".css", "text/css; charset=utf-8" },
        { ".json", "application/json" },
        { ".webmanifest", "application/manifest+json" },
        { ".svg", "image/svg+xml" },
        { ".png", "image/png" },
        { ".jpg", "image/jpeg" },
        { ".jpeg", "image/jpeg" },
        { ".ico", "image/x-icon" },
        { ".webp", "image/webp" },
        { ".woff", "font/woff" },
        { ".woff2", "font/woff2" },
        { ".ttf", "font/ttf" },
        { ".wasm", "application/wasm" },
        { ".map", "application/json" },
        { ".txt", "text/plain; charset=utf-8" },
        { ".pdf", "application/pdf" },
    };
    auto it = TYPES.find(file.extension().string());
    return it == TYPES.end() ? "application/octet-stream" : it->second;
}

bool is_inside(std::filesystem::path const& root, std::filesystem::path const& candidate)
{
    // Compares whole path components, not characters. Root /srv/ui holds /srv/ui/app.js, but
    // /srv/uix/a is refused because "uix" differs from "ui".
    auto const [root_end, unused] = std::mismatch(root.begin(), root.end(), candidate.begin(), candidate.end());
    return root_end == root.end();
}

}

// Canonical here so that is_inside compares canonical forms on both sides.
StaticFiles::StaticFiles(std::filesystem::path const& root)
    : m_root(std::filesystem::weakly_canonical(root))
{ }

bool StaticFiles::send_file(std::filesystem::path const& file, Response& response) const
{
    // Binary mode keeps the bytes unchanged; the whole file is read into the response body.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    response.status = 200;
    response.body = content.str();
    response.content_type = content_type_for(file);
    // Hashed build assets never change under one name; the entry document must always be fresh.
    response.set_header("Cache-Control", file.filename() == "index.html" ? "no-cache" : "public, max-age=3600");
    return true;
}

void StaticFiles::serve(Request const& request, Response& response) const
{
    if (request.method != "GET" && request.method != "HEAD")
        throw ApiError::method_not_allowed().with_header("Allow", "GET, HEAD");
    std::filesystem::path relative(request.path);
    // Dropping the leading root keeps m_root / relative under m_root, since joining an absolute
    // path would replace m_root.
    relative = relative.relative_path();
    // Resolving symlinks and ".." before the check keeps every answer inside the UI folder.
    std::error_code error;
    auto const candidate = std::filesystem::weakly_canonical(m_root / relative, error);
    if (error || !is_inside(m_root, candidate))
        throw ApiError::not_found();
    // A directory, a missing path or an unreadable file falls through to the shell rules below.
    if (std::filesystem::is_regular_file(candidate, error) && send_file(candidate, response))
        return;
    // A missing script or image is a 404, not the application shell; routes (even with dots) get the shell.
    if (content_type_for(relative) != "application/octet-stream")
        throw ApiError::not_found();
    // The shell is read from the root itself; a missing index.html also ends in 404.
    if (!send_file(m_root / "index.html", response))
        throw ApiError::not_found();
}

}
