#pragma once
// RemoteUrl: the address of the remote configuration, taken apart and checked before anything is
// sent. Only http and https are accepted, and plain http only to this machine (127.0.0.1,
// localhost, ::1): the document carries app keys, which must not cross a network in the clear.
// Addresses with a user name or password in them are refused, since they would end up in logs.

#include <optional>
#include <string>
#include <string_view>

struct RemoteUrl {
    std::string scheme;  // "http" or "https"
    std::string host;    // without brackets for IPv6
    int port = 0;
    std::string path;    // starts with '/', query included

    // "scheme://host:port", what the HTTP client connects to.
    std::string Origin() const;
    // What the log may show: scheme, host and port, no path or query (those can carry tokens).
    std::string ForLog() const { return Origin(); }
    bool IsLoopback() const;

    // Nothing (and the reason in `error`) when the address is unusable.
    static std::optional<RemoteUrl> Parse(std::string_view text, std::string& error);
};
