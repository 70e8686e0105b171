#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace Treplinor {

// Updates travel over HTTPS only. Plain HTTP is allowed to this machine's
// loopback address alone (the stand-in update server of tests and the demo):
// nothing on the network can then alter the manifest or the package.
enum class UpdateTransport { Https, LoopbackHttp };

// The reason when the address may not be used.
struct UrlRefusal {
    std::string text;
};

std::variant<UpdateTransport, UrlRefusal> update_transport(std::string_view url);

}
