#pragma once
// RemoteFetch: one GET of a small document with a time limit and a size limit, done the
// platform's way (internal to engine/sdk). One implementation per build: a worker thread with
// cpp-httplib on a computer (RemoteFetchThread.cpp), the browser's fetch in a web page
// (web/RemoteFetchBrowser.cpp). Redirects are not followed; only status 200 counts.
// Start, Poll and Cancel on the main thread. Destroying a fetch cancels it and, on a computer,
// waits for its worker, which Cancel does not: a worker stuck where cancelling does not reach (a
// name lookup) may keep its fetch alive a while after Cancel.

#include "engine/sdk/RemoteUrl.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A time limit in seconds as the steady clock counts it.
inline std::chrono::microseconds ToMicros(double seconds)
{
    return std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

struct RemoteFetchRequest {
    RemoteUrl url;
    std::vector<std::pair<std::string, std::string>> query;  // sent as encoded query parameters
    double timeoutSeconds = 5.0;
    size_t maxBytes = 0;
};

struct RemoteFetchResult {
    bool ok = false;
    std::string body;   // when ok: the document
    std::string error;  // otherwise why, for the log: never the document or the full address
};

class RemoteFetch {
public:
    static std::unique_ptr<RemoteFetch> Start(RemoteFetchRequest request);
    virtual ~RemoteFetch() = default;
    // The result once the fetch has finished; nothing while it runs.
    virtual std::optional<RemoteFetchResult> Poll() = 0;
    // Stops the fetch as far as it can without waiting.
    virtual void Cancel() = 0;
};
