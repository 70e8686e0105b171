/*
 * Carries bridge traffic between WebKitGTK and the gate. JSON messages arrive on the
 * script-message handler and are answered through a held reply. Raw-byte POSTs arrive on the ipc
 * scheme and are read in chunks before they are submitted. Host messages go to the page by calling
 * its dispatch function. Each in-flight call owns a heap record (ScriptReply or IpcCall) holding
 * references that are released once the answer is sent, and answers from the gate are posted to
 * the main loop with invoke_on_main before any WebKit object is touched.
 */
#include "shell/gtk/CommandBridge.h"

#include "core/Url.h"
#include "shell/gtk/BridgeScript.h"
#include "shell/gtk/MainThread.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Treplinor {

namespace {

// The reply of one script message, answered once on the main loop.
struct ScriptReply {
    // Referenced in on_script_message and released by answer, so answer must run exactly once per
    // ScriptReply.
    WebKitScriptMessageReply* reply;
    // A reference is held so the string value can still be created in this context when the gate
    // answers later.
    JSCContext* context;

    // A JSON result goes back as its dumped text, which the page's invoke passes to JSON.parse. A
    // Rejection becomes an error message that makes the page's postMessage promise reject, and
    // invoke rethrows it as plain text.
    void answer(CommandResult const& result)
    {
        if (auto const* value = std::get_if<nlohmann::json>(&result)) {
            JSCValue* text = jsc_value_new_string(context, value->dump().c_str());
            webkit_script_message_reply_return_value(reply, text);
            g_object_unref(text);
        } else {
            webkit_script_message_reply_return_error_message(reply, std::get<Rejection>(result).text.c_str());
        }
        // Both references taken in on_script_message are dropped here, after the reply has been
        // given.
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
};

// The origin is echoed only when it is known. Refusals pass an empty origin, so they carry no
// Allow-Origin and the page cannot read them. Max-Age 600 lets the browser reuse a preflight for
// ten minutes.
SoupMessageHeaders* cors_headers(std::string const& origin)
{
    auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    if (!origin.empty()) {
        soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
        soup_message_headers_append(headers, "Vary", "Origin");
    }
    soup_message_headers_append(headers, "Access-Control-Allow-Methods", "POST, OPTIONS");
    soup_message_headers_append(headers, "Access-Control-Allow-Headers", "content-type, x-filename, x-treplinor-token");
    soup_message_headers_append(headers, "Access-Control-Max-Age", "600");
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    return headers;
}

// The body is moved into a heap string whose lifetime is tied to the GBytes through its free
// function. The stream can therefore keep reading it after this function returns without another
// copy. The local references to response, stream and bytes are dropped once the request is
// finished.
void finish_ipc(WebKitURISchemeRequest* request, std::string const& origin, guint status, char const* content_type,
    std::string body)
{
    auto* owned = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(
        owned->data(), owned->size(), [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response
        = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    webkit_uri_scheme_response_set_content_type(response, content_type);
    webkit_uri_scheme_response_set_http_headers(response, cors_headers(origin));
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// A JSON result becomes a 200 with the dumped text, which the page parses; the page treats an
// empty body as null. A Rejection becomes a 400 whose text the page throws as it is.
void finish_ipc_result(WebKitURISchemeRequest* request, std::string const& origin, CommandResult const& result)
{
    if (auto const* value = std::get_if<nlohmann::json>(&result))
        finish_ipc(request, origin, 200, "application/json", value->dump());
    else
        finish_ipc(request, origin, 400, "text/plain; charset=utf-8", std::get<Rejection>(result).text);
}

// A null header set and an absent header both give an empty string, which callers read as "no
// origin" or "no length".
std::string header_value(SoupMessageHeaders* headers, char const* name)
{
    char const* value = headers ? soup_message_headers_get_one(headers, name) : nullptr;
    return value ? value : "";
}

// One raw-byte call while its body is read from the page.
struct IpcCall {
    // Holds its own reference from handle_ipc_post, which is released after the response is sent.
    WebKitURISchemeRequest* request;
    BridgeSender sender;
    std::string path;
    RawArguments arguments;
    BridgeGate const* gate;
    // Owned by the call and released in finish_pending, whether or not the read succeeded.
    GInputStream* body;
    // Number of bytes actually read so far; the body vector may be larger, because it is grown
    // ahead in chunks.
    std::size_t filled { 0 };
};

// Large reads keep a 20 MB body to a few dozen turns of the main loop.
constexpr std::size_t BODY_CHUNK = std::size_t { 1 } << 20;

// The vector being filled is the same body later handed to the gate inside arguments.
Bytes& body_of(IpcCall& pending) { return pending.arguments.body; }

// On failure, the command name is the path without its leading slash: "/save" gives "Command save
// lost its body: …". On success, the request reference moves into the gate's callback and is
// released after the reply on the main loop. The IpcCall is deleted at once, because the callback
// captures only the request and the origin.
void finish_pending(IpcCall* pending, std::optional<std::string> failure)
{
    g_object_unref(pending->body);
    if (failure) {
        finish_ipc(pending->request, pending->sender.origin, 400, "text/plain; charset=utf-8",
            "Command " + pending->path.substr(1) + " lost its body: " + *failure);
        // No callback will run on this path, so the request reference is released here.
        g_object_unref(pending->request);
        delete pending;
        return;
    }
    // Trims the growth slack: a 2.5 MB body read into a 4 MiB vector ends at exactly 2.5 MB.
    body_of(*pending).resize(pending->filled);
    auto* request = pending->request;
    auto origin = pending->sender.origin;
    pending->gate->submit_bytes(
        pending->path, std::move(pending->arguments), pending->sender, [request, origin](CommandResult outcome) {
            invoke_on_main([request, origin, outcome = std::move(outcome)] {
                finish_ipc_result(request, origin, outcome);
                g_object_unref(request);
            });
        });
    delete pending;
}

void read_next_chunk(IpcCall* pending);

// A negative count is a read error and zero is end of stream; a positive count is added to filled
// and another read is started. Only one read is ever outstanding for a call.
void on_chunk_read(GObject* source, GAsyncResult* result, gpointer data)
{
    auto* pending = static_cast<IpcCall*>(data);
    GError* error = nullptr;
    gssize count = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &error);
    if (count < 0) {
        std::string text = error ? error->message : "read failed";
        g_clear_error(&error);
        finish_pending(pending, text);
        return;
    }
    if (count == 0) {
        finish_pending(pending, std::nullopt);
        return;
    }
    pending->filled += static_cast<std::size_t>(count);
    read_next_chunk(pending);
}

// Keeps at least BODY_CHUNK free bytes after filled, at least doubling the size when it grows.
// Example: size 0 and filled 0 grows to 1 MiB; after a full 1 MiB read, size 1 MiB and filled 1
// MiB grows to max(2 MiB, 2 MiB). The data pointer is taken after any resize, and no read is
// pending then, so a moved buffer is never written through an old pointer.
void read_next_chunk(IpcCall* pending)
{
    auto& body = body_of(*pending);
    if (body.size() - pending->filled < BODY_CHUNK)
        body.resize(std::max(body.size() * 2, pending->filled + BODY_CHUNK));
    g_input_stream_read_async(
        pending->body, body.data() + pending->filled, BODY_CHUNK, G_PRIORITY_DEFAULT, nullptr, on_chunk_read, pending);
}

}

// The origins and the token are read from the gate once, here, and baked into the injected script.
// The script-message signal is connected with the handler name as its detail, so only messages
// posted to that handler arrive.
CommandBridge::CommandBridge(BridgeGate const& gate)
    : m_gate(gate)
{
    m_content_manager = webkit_user_content_manager_new();
    std::string const handler_name(MESSAGE_HANDLER_NAME);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        m_content_manager, handler_name.c_str(), nullptr);
    g_signal_connect(m_content_manager, ("script-message-with-reply-received::" + handler_name).c_str(),
        G_CALLBACK(on_script_message), this);
    // Top frame only: a frame inside the UI (the card processor's page) gets no bridge.
    auto* script = webkit_user_script_new(bridge_script(m_gate.allowed_origins(), m_gate.token()).c_str(),
        WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(m_content_manager, script);
    webkit_user_script_unref(script);
}

// Removing the weak reference keeps on_view_destroyed from writing into this object after it is
// gone.
CommandBridge::~CommandBridge()
{
    if (m_view)
        g_object_weak_unref(G_OBJECT(m_view), on_view_destroyed, this);
    g_clear_object(&m_content_manager);
}

// The scheme is registered with this bridge as data and no destroy notify, so the bridge has to
// outlive the context's use of the scheme.
void CommandBridge::attach_to_context(WebKitWebContext* context)
{
    std::string const scheme(IPC_SCHEME);
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_ipc_request, this, nullptr);
    // Lets the app origin fetch it with CORS, as it does the local service.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(
        webkit_web_context_get_security_manager(context), scheme.c_str());
}

// Moves the weak reference to the new view; passing null simply stops tracking.
void CommandBridge::set_view(WebKitWebView* view)
{
    if (m_view)
        g_object_weak_unref(G_OBJECT(m_view), on_view_destroyed, this);
    m_view = view;
    if (m_view)
        g_object_weak_ref(G_OBJECT(m_view), on_view_destroyed, this);
}

// Clearing the pointer when the view dies makes dispatch drop messages and makes
// sender_with_origin report no top page.
void CommandBridge::on_view_destroyed(gpointer self, GObject*) { static_cast<CommandBridge*>(self)->m_view = nullptr; }

// Uses the given origin as the claimed origin and takes the top page origin from the view's
// current URI. With no view, or a view without a URI, the top page origin is empty.
BridgeSender CommandBridge::sender_with_origin(std::string origin) const
{
    // The 4.1 API does not say which frame sent a message: the bridge script
    // is only injected into the top frame, and the gate compares the sender
    // with the page the top frame shows.
    char const* top_page = m_view ? webkit_web_view_get_uri(m_view) : nullptr;
    return BridgeSender { std::move(origin), top_page ? origin_of_url(top_page) : std::string(), true };
}

// A value that is not a string is still submitted, with no text, so the gate produces the answer.
// The reply and the JS context are referenced for the later answer. Returning TRUE tells WebKit
// that the reply will be given asynchronously.
gboolean CommandBridge::on_script_message(
    WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data)
{
    auto& self = *static_cast<CommandBridge*>(data);
    std::optional<std::string> text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    auto* pending = new ScriptReply { webkit_script_message_reply_ref(reply),
        JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))) };
    // Messages only come from the page the top frame shows.
    auto sender = self.sender_with_origin({});
    sender.origin = sender.top_page_origin;
    self.m_gate.submit_message(text, sender, [pending](CommandResult result) {
        invoke_on_main([pending, result = std::move(result)] {
            pending->answer(result);
            delete pending;
        });
    });
    return TRUE;
}

// The origin is checked before the method, so a refused origin gets a 403 without CORS headers
// even for a preflight. An OPTIONS preflight is then answered with 204, and only POST goes on to
// the gate.
void CommandBridge::on_ipc_request(WebKitURISchemeRequest* request, gpointer data)
{
    auto& self = *static_cast<CommandBridge*>(data);
    auto* headers = webkit_uri_scheme_request_get_http_headers(request);
    auto origin = header_value(headers, "Origin");
    if (!self.m_gate.is_allowed_origin(origin)) {
        finish_ipc(request, {}, 403, "text/plain; charset=utf-8", std::string(REFUSED_PAGE));
        return;
    }
    char const* method = webkit_uri_scheme_request_get_http_method(request);
    if (method && std::strcmp(method, "OPTIONS") == 0) {
        finish_ipc(request, origin, 204, "text/plain", {});
        return;
    }
    if (!method || std::strcmp(method, "POST") != 0) {
        finish_ipc(request, origin, 405, "text/plain; charset=utf-8", "commands are sent with POST");
        return;
    }
    self.handle_ipc_post(request, self.sender_with_origin(origin));
}

// Header names are lowercased so lookups do not depend on case; if a name repeats, the later value
// replaces the earlier one. An unparsable URL falls back to the path "/".
void CommandBridge::handle_ipc_post(WebKitURISchemeRequest* request, BridgeSender const& sender)
{
    auto* headers = webkit_uri_scheme_request_get_http_headers(request);
    auto url = parse_url(webkit_uri_scheme_request_get_uri(request));

    RawArguments arguments;
    SoupMessageHeadersIter iter;
    soup_message_headers_iter_init(&iter, headers);
    char const* header_name;
    char const* header_text;
    while (soup_message_headers_iter_next(&iter, &header_name, &header_text)) {
        std::string lowered(header_name);
        for (auto& c : lowered)
            c = static_cast<char>(g_ascii_tolower(c));
        arguments.headers[lowered] = header_text;
    }

    // Without a body, an empty memory stream is used, so the read chain ends at once with filled
    // at 0.
    GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
    if (!body)
        body = g_memory_input_stream_new();
    auto* pending = new IpcCall { WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), sender,
        url ? url->path : std::string("/"), std::move(arguments), &m_gate, body };
    // Only capacity is reserved, capped at 2 GiB; a non-numeric length parses as 0. Growth in
    // read_next_chunk does not reallocate while the size stays within this capacity.
    if (auto length = header_value(headers, "Content-Length"); !length.empty())
        body_of(*pending).reserve(
            std::min<std::size_t>(std::strtoull(length.c_str(), nullptr, 10), std::size_t { 1 } << 31));
    // Read asynchronously: a 20 MB body never holds the main loop.
    read_next_chunk(pending);
}

// Runs on the main loop and drops the message when there is no view. The id is passed as a double,
// the type of a JavaScript number, and the message as JSON text that the page parses. The page
// ignores the call when it has no host object, which is the case on origins the script refused.
void CommandBridge::dispatch(std::uint64_t callback_id, nlohmann::json message)
{
    invoke_on_main([this, callback_id, message = std::move(message)] {
        if (!m_view)
            return;
        GVariantDict arguments;
        g_variant_dict_init(&arguments, nullptr);
        g_variant_dict_insert_value(&arguments, "id", g_variant_new_double(static_cast<double>(callback_id)));
        g_variant_dict_insert_value(&arguments, "message", g_variant_new_string(message.dump().c_str()));
        // Values go in as arguments, never spliced into the code.
        webkit_web_view_call_async_javascript_function(m_view,
            "const host = window.__TREPLINOR_HOST__; if (host) host.dispatch(id, JSON.parse(message));", -1,
            g_variant_dict_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
    });
}

}
