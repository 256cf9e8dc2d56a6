/*
 * Splits an address into scheme, host, port and path, and refuses what the fetch must not use.
 * Parse works from left to right, stops at the first problem with a reason that does not quote the
 * address, and returns a value only when every check has passed. Origin then rebuilds the part
 * that the HTTP client is created with.
 */
#include "engine/sdk/RemoteUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string Lower(std::string_view s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool IsHostChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::string RemoteUrl::Origin() const
{
    bool ipv6 = host.find(':') != std::string::npos;
    return scheme + "://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

bool RemoteUrl::IsLoopback() const
{
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

std::optional<RemoteUrl> RemoteUrl::Parse(std::string_view text, std::string& error)
{
    for (char c : text) {
        // The lower bound also keeps out line breaks and other control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            error = "the address has spaces or characters outside printable ASCII";
            return std::nullopt;
        }
    }
    RemoteUrl url;
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        error = "the address has no scheme (http:// or https://)";
        return std::nullopt;
    }
    url.scheme = Lower(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https") {
        error = "only http and https addresses are supported";
        return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    // Only the authority is searched, so an @ in the path or query is allowed.
    if (authority.find('@') != std::string_view::npos) {
        error = "the address must not carry a user name or password";
        return std::nullopt;
    }

    std::string_view hostPart = authority;
    std::string_view portPart;
    bool hasPort = false;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the address has an unclosed IPv6 bracket";
            return std::nullopt;
        }
        hostPart = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                error = "the address has text after the IPv6 host";
                return std::nullopt;
            }
            portPart = after.substr(1);
            // Set even when nothing follows the colon, so that "[::1]:" fails the port check
            // instead of getting the default port.
            hasPort = true;
        }
        if (hostPart.empty() || !std::all_of(hostPart.begin(), hostPart.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
            })) {
            error = "the address has a malformed IPv6 host";
            return std::nullopt;
        }
    } else {
        // An IPv6 address without brackets is split at its last colon, and the colons left in the
        // host part then fail IsHostChar.
        size_t colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            hostPart = authority.substr(0, colon);
            portPart = authority.substr(colon + 1);
            hasPort = true;
        }
        if (hostPart.empty() || !std::all_of(hostPart.begin(), hostPart.end(), IsHostChar)) {
            error = "the address has a missing or malformed host";
            return std::nullopt;
        }
    }
    url.host = Lower(hostPart);

    url.port = url.scheme == "https" ? 443 : 80;
    if (hasPort) {
        int port = 0;
        auto [end, ec] = std::from_chars(portPart.data(), portPart.data() + portPart.size(), port);
        // Comparing the end pointer rejects trailing text such as 80x; a number too large for int
        // is reported through ec.
        if (portPart.empty() || ec != std::errc() || end != portPart.data() + portPart.size() || port < 1 ||
            port > 65535) {
            error = "the address has a malformed port";
            return std::nullopt;
        }
        url.port = port;
    }

    // The fragment never goes to the server.
    if (size_t hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
    // A tail that starts with a query gets a slash in front: ?a=1 becomes /?a=1, and an empty tail
    // becomes /.
    url.path = tail.empty() || tail.front() != '/' ? "/" + std::string(tail) : std::string(tail);

    // Has to come after the host is stored, because IsLoopback reads it.
    if (url.scheme == "http" && !url.IsLoopback()) {
        error = "plain http is only allowed to this machine; use https";
        return std::nullopt;
    }
    return url;
}
