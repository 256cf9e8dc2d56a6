#pragma once
// HttpRemoteConfig: the remote configuration fetched as a JSON document (see RemoteConfigValues)
// over HTTP or HTTPS from the address in the settings.
//
// A fetch runs the platform's way (RemoteFetch: a worker thread, or the browser's fetch) with a
// time limit and a size limit; the main thread picks the outcome up in Poll (the SDK system calls
// it at the start of every frame) and raises FetchCompleted there. No address set, or an unusable one, completes at the next Poll with no
// values. The attributes go out as query parameters "user.<name>" and "app.<name>".
// Lifetime: destroying it stops a running fetch. Main thread only.

#include "engine/sdk/RemoteConfig.h"
#include "engine/sdk/RemoteUrl.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class Log;
class RemoteFetch;

struct RemoteConfigSettings {
    std::string url;  // empty: no remote configuration
    double timeoutSeconds = 5.0;
    size_t maxBytes = RemoteConfigValues::kDefaultMaxBytes;
};

class HttpRemoteConfig final : public IRemoteConfig {
public:
    HttpRemoteConfig(Log& log, RemoteConfigSettings settings);
    ~HttpRemoteConfig() override;
    HttpRemoteConfig(const HttpRemoteConfig&) = delete;
    HttpRemoteConfig& operator=(const HttpRemoteConfig&) = delete;

    void FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app) override;
    const RemoteConfigValues& AppConfig() const override { return _values; }

    // Delivers the outcome of a fetch that has finished or run out of time.
    void Poll();
    // A fetch was asked for and has not been delivered yet.
    bool Busy() const { return _pendingWithoutFetch || _fetch != nullptr; }
    const RemoteConfigSettings& Settings() const { return _settings; }

private:
    void Deliver(ConfigResponse response);

    Log& _log;
    RemoteConfigSettings _settings;
    std::optional<RemoteUrl> _url;
    RemoteConfigValues _values;
    bool _pendingWithoutFetch = false;
    std::unique_ptr<RemoteFetch> _fetch;      // the fetch waiting to be delivered
    std::unique_ptr<RemoteFetch> _abandoned;  // one that ran out of time, let go of at the next fetch
    std::chrono::steady_clock::time_point _deadline;
};
