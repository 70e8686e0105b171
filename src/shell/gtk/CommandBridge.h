#pragma once

#include "bridge/BridgeGate.h"
#include "shell/PageDispatcher.h"

#include <string>
#include <vector>

#include <webkit2/webkit2.h>

namespace Treplinor {

// The WebKitGTK transport of the bridge: JSON commands through the
// script-message handler with asynchronous replies, raw-byte commands as
// POSTs to the ipc scheme, host → page messages through the page's dispatch
// function. The gate decides which requests reach the router; this class
// only carries them there and the answers back.
class CommandBridge final : public PageDispatcher {
public:
    explicit CommandBridge(BridgeGate const& gate);
    ~CommandBridge() override;
    CommandBridge(CommandBridge const&) = delete;
    CommandBridge& operator=(CommandBridge const&) = delete;

    void attach_to_context(WebKitWebContext* context);
    // Every web view of the main window is created with this manager.
    WebKitUserContentManager* content_manager() const { return m_content_manager; }
    void set_view(WebKitWebView* view);

    void dispatch(std::uint64_t callback_id, nlohmann::json message) override;

private:
    static gboolean on_script_message(
        WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
    static void on_ipc_request(WebKitURISchemeRequest* request, gpointer self);
    static void on_view_destroyed(gpointer self, GObject* view);

    BridgeSender sender_with_origin(std::string origin) const;
    void handle_ipc_post(WebKitURISchemeRequest* request, BridgeSender const& sender);

    BridgeGate const& m_gate;
    WebKitUserContentManager* m_content_manager { nullptr };
    WebKitWebView* m_view { nullptr };
};

}
