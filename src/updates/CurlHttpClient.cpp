/*
 * Downloads one update resource with a blocking libcurl GET, after the address policy's
 * update_transport has accepted or refused the URL. A single Transfer record is shared with
 * libcurl's write callback: the first received chunk calls start to read the status code and
 * report the announced length, and each chunk then grows the body up to max_bytes. get maps an
 * oversized answer, a libcurl failure or a refused address to an HttpError. Any other answer,
 * whatever its status, becomes the HttpResponse, and the caller must check its status.
 */
#include "updates/CurlHttpClient.h"

#include "updates/UpdateUrlPolicy.h"

#include <curl/curl.h>

#include <memory>

namespace Treplinor {

namespace {

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Per-call state passed to receive through CURLOPT_WRITEDATA; it holds the request by reference,
// so the request must outlive curl_easy_perform.
struct Transfer {
    CURL* curl;
    HttpRequest const& request;
    HttpResponse response;
    bool started { false };
    bool successful { false };
    bool too_large { false };
};

std::optional<std::uint64_t> announced_length(CURL* curl)
{
    // libcurl reports -1 when the server gave no length, which is why negative values count as
    // unknown.
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(length);
}

void start(Transfer& transfer)
{
    transfer.started = true;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &transfer.response.status);
    // Only 2xx answers drive the progress callbacks; other bodies are still collected so the
    // caller can read them.
    transfer.successful = transfer.response.status >= 200 && transfer.response.status < 300;
    if (transfer.successful && transfer.request.on_start)
        transfer.request.on_start(announced_length(transfer.curl));
}

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context)
{
    auto& transfer = *static_cast<Transfer*>(context);
    auto const length = size * count;
    if (!transfer.started)
        start(transfer);
    // Returning a count other than length makes libcurl abort with a write error; too_large lets
    // get report the limit instead of that error.
    if (transfer.response.body.size() + length > transfer.request.max_bytes) {
        transfer.too_large = true;
        return 0;
    }
    transfer.response.body.insert(transfer.response.body.end(), data, data + length);
    if (transfer.successful && transfer.request.on_chunk)
        transfer.request.on_chunk(length);
    return length;
}

// Whole MiB are truncated, so a limit of 1572864 bytes reads "1 MiB", while 1000 bytes reads "1000
// bytes".
std::string size_text(std::uint64_t bytes)
{
    constexpr std::uint64_t MIB = 1024ull * 1024;
    if (bytes >= MIB)
        return std::to_string(bytes / MIB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}

void CurlHttpClient::initialize_library() { curl_global_init(CURL_GLOBAL_DEFAULT); }

std::variant<HttpResponse, HttpError> CurlHttpClient::get(HttpRequest const& request)
{
    auto transport = update_transport(request.url);
    if (auto* refusal = std::get_if<UrlRefusal>(&transport))
        return HttpError { refusal->text };

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return HttpError { "error sending request: the HTTP client could not start" };
    CURL* handle = curl.get();
    Transfer transfer { handle, request, {} };
    char error_text[CURL_ERROR_SIZE] = {};

    // The list must stay alive until curl_easy_perform returns, because libcurl keeps only the
    // pointer set on CURLOPT_HTTPHEADER.
    std::unique_ptr<curl_slist, ListDeleter> headers;
    if (!request.accept.empty())
        headers.reset(curl_slist_append(nullptr, ("Accept: " + request.accept).c_str()));

    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    // Plain http is allowed only for loopback addresses, and redirects may only lead to https
    // whatever the first scheme was.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR,
        std::get<UpdateTransport>(transport) == UpdateTransport::LoopbackHttp ? "http,https" : "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Avoids libcurl's use of signals for timeouts, as get runs on worker threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, m_user_agent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_limits.connect_timeout.count()));
    // With a limit of 1 byte per second over stall_timeout seconds, a transfer that receives
    // nothing for that long is abandoned.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_limits.stall_timeout.count()));
    if (request.timeout)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout->count()));
    // Rejects answers whose announced size is over the limit before any body arrives; receive
    // covers answers that announce nothing.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_bytes));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);

    auto const code = curl_easy_perform(handle);
    if (transfer.too_large || code == CURLE_FILESIZE_EXCEEDED)
        return HttpError { "the answer of " + request.url + " is larger than the limit of "
            + size_text(request.max_bytes) };
    if (code != CURLE_OK) {
        // libcurl fills error_text only on some failures; an empty buffer falls back to the
        // generic text for the code.
        std::string detail = error_text[0] ? error_text : curl_easy_strerror(code);
        if (code == CURLE_UNSUPPORTED_PROTOCOL)
            detail += " (updates are downloaded over https only)";
        return HttpError { "error sending request for url (" + request.url + "): " + detail };
    }
    // An answer with an empty body never reaches receive, so the status is read and on_start fired
    // here.
    if (!transfer.started)
        start(transfer);
    return std::move(transfer.response);
}

}
