/*
 * Builds the page side of the bridge by filling placeholders in a fixed JavaScript template with
 * the allowed origins, the token, the message handler name, the token header name and the ipc
 * scheme. The origins and the token go in as JSON literals, so quotes or backslashes in them stay
 * inside string literals; the three names are pasted in as they are. The finished script sends
 * byte bodies as a fetch POST to the ipc scheme and everything else as JSON text to the
 * script-message handler. It keeps callback ids in a map that the host reaches through dispatch.
 */
#include "shell/gtk/BridgeScript.h"

#include "bridge/BridgeGate.h"

#include <nlohmann/json.hpp>

namespace Treplinor {

namespace {

// Raw bytes travel as the body of a POST to the ipc scheme (no base64, no
// JSON); everything else as one JSON text over the script-message handler.
constexpr std::string_view SCRIPT = R"JS((() => {
  'use strict';
  const ORIGINS = @ORIGINS@;
  if (!ORIGINS.includes(location.protocol + '//' + location.host)) return;
  const TOKEN = @TOKEN@;
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.@HANDLER@;
  if (!handler) return;
  const callbacks = new Map();
  let nextCallback = 1;
  const asText = (error) => (typeof error === 'string' ? error : (error && error.message) || String(error));
  const registerCallback = (fn) => {
    const id = nextCallback++;
    callbacks.set(id, fn);
    return id;
  };
  const unregisterCallback = (id) => callbacks.delete(id);
  const dispatch = (id, message) => {
    const fn = callbacks.get(id);
    if (fn) fn(message);
  };
  class Channel {
    constructor(onmessage) {
      this.onmessage = onmessage || (() => {});
      this.id = registerCallback((message) => this.onmessage(message));
    }
    close() {
      unregisterCallback(this.id);
    }
    toJSON() {
      return { __channel__: this.id };
    }
  }
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value) || value instanceof Blob;
  async function invokeWithBytes(cmd, body, options) {
    const headers = new Headers((options && options.headers) || {});
    headers.set('@TOKEN_HEADER@', TOKEN);
    let response;
    try {
      response = await fetch('@IPC_SCHEME@://localhost/' + encodeURIComponent(cmd), { method: 'POST', body, headers });
    } catch (error) {
      throw 'Command ' + cmd + ' could not reach the host: ' + asText(error);
    }
    const text = await response.text();
    if (!response.ok) throw text;
    return text === '' ? null : JSON.parse(text);
  }
  async function invoke(cmd, args, options) {
    if (isBytes(args)) return invokeWithBytes(cmd, args, options);
    let answer;
    try {
      answer = await handler.postMessage(JSON.stringify({ token: TOKEN, cmd, args: args === undefined ? {} : args }));
    } catch (error) {
      throw asText(error);
    }
    return answer === undefined || answer === null ? null : JSON.parse(answer);
  }
  async function listen(event, fn) {
    const id = registerCallback(fn);
    let eventId;
    try {
      eventId = await invoke('plugin:event|listen', { event, handler: id });
    } catch (error) {
      unregisterCallback(id);
      throw error;
    }
    return () => {
      unregisterCallback(id);
      invoke('plugin:event|unlisten', { event, eventId }).catch(() => {});
    };
  }
  Object.defineProperty(window, '__TREPLINOR_HOST__', {
    value: Object.freeze({ invoke, listen, Channel, dispatch }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
)JS";

// Replaces every occurrence, resuming the search just after the inserted value so a value is never
// scanned again. Example: text "a@X@b@X@", placeholder "@X@", value "Y": first hit at 1 gives
// "aYb@X@", the next search from 2 finds 3 and gives "aYbY", then npos ends the loop.
void replace_all(std::string& text, std::string_view placeholder, std::string const& value)
{
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

}

std::string bridge_script(std::vector<std::string> const& allowed_origins, std::string const& token)
{
    std::string script(SCRIPT);
    replace_all(script, "@ORIGINS@", nlohmann::json(allowed_origins).dump());
    // Dumping the token gives a quoted and escaped string literal, so the token cannot end the
    // literal early.
    replace_all(script, "@TOKEN@", nlohmann::json(token).dump());
    // These three names are inserted raw: the handler name becomes a property access and the other
    // two land inside existing single quotes, so this relies on them holding no quotes or other
    // special characters.
    replace_all(script, "@HANDLER@", std::string(MESSAGE_HANDLER_NAME));
    replace_all(script, "@TOKEN_HEADER@", std::string(TOKEN_HEADER));
    replace_all(script, "@IPC_SCHEME@", std::string(IPC_SCHEME));
    return script;
}

}
