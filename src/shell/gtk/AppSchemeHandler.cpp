/*
 * Serves the app scheme from the embedded asset table in WebKitGTK. Each request's URL is parsed,
 * checked against the app host and resolved to an asset. The answer goes back as an in-memory
 * response carrying status, content type and matching HTTP headers. Another host, an unparsable
 * URL or a missing asset gets a plain-text 404, and an asset that fails to decompress gets a
 * logged warning and a 500.
 */
#include "shell/gtk/AppSchemeHandler.h"

#include "core/AppOrigin.h"
#include "core/ResolveAsset.h"
#include "core/Url.h"

#include <libsoup/soup.h>

#include <string>
#include <vector>

namespace Treplinor {

namespace {

using Bytes = std::vector<unsigned char>;

void finish(WebKitURISchemeRequest* request, guint status, char const* content_type, Bytes bytes)
{
    // The bytes move to the heap so the GBytes can borrow them without a copy; its free function
    // deletes the vector when the last reference is released.
    auto* owned = new Bytes(std::move(bytes));
    GBytes* body = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<Bytes*>(data); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response
        = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type);
    // Without real headers a script's fetch() reads no Content-Type, though
    // the page itself was given one.
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", content_type);
    soup_message_headers_set_content_length(headers, static_cast<goffset>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Once the request is finished, this function drops its own references to the response, stream
    // and body.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

void finish_with_text(WebKitURISchemeRequest* request, guint status, std::string_view text)
{
    finish(request, status, "text/plain; charset=utf-8", Bytes(text.begin(), text.end()));
}

void serve(WebKitURISchemeRequest* request, gpointer data)
{
    // The user data is the asset table passed at registration; it must outlive the web context.
    auto const& assets = *static_cast<AssetTable const*>(data);
    auto url = parse_url(webkit_uri_scheme_request_get_uri(request));
    // A URL that does not parse, or names another host, is answered like a missing file.
    if (!url || url->host != APP_HOST) {
        finish_with_text(request, 404, "Not Found");
        return;
    }
    auto resolved = resolveAsset(assets, url->path);
    switch (resolved.status) {
    case AssetStatus::Found:
        finish(request, 200, resolved.content_type.c_str(), std::move(resolved.bytes));
        return;
    case AssetStatus::NotFound:
        finish_with_text(request, 404, "Not Found");
        return;
    case AssetStatus::Damaged:
        // Only the log names the damaged key; the page sees a bare 500.
        g_warning("asset %s does not decompress", resolved.key.c_str());
        finish_with_text(request, 500, "Internal Server Error");
        return;
    }
}

}

void register_app_scheme(WebKitWebContext* context, AssetTable const& assets)
{
    // Not registered as "local": that would break module scripts (CORS).
    std::string const scheme(APP_SCHEME);
    // No destroy notify is given, so the caller keeps ownership of the table; the cast only drops
    // const for the C callback's pointer type.
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, const_cast<AssetTable*>(&assets), nullptr);
}

}
