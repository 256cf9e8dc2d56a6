/*
 * Runs at most one deliverable fetch at a time and turns its outcome into the values that
 * AppConfig returns. FetchConfigs only starts work or sets a flag; Poll has to be called
 * repeatedly, as it alone replaces the values and raises the event. The values are replaced before
 * Deliver runs, so a handler that reads AppConfig sees the new state.
 */
#include "engine/sdk/HttpRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/sdk/RemoteFetch.h"

HttpRemoteConfig::HttpRemoteConfig(Log& log, RemoteConfigSettings settings) : _log(log), _settings(std::move(settings))
{
    // Written as a negated comparison so that NaN is caught too. Exactly 60 is kept; 0, -1 and 61
    // all become 5.
    if (!(_settings.timeoutSeconds > 0.0) || _settings.timeoutSeconds > 60.0) {
        _log.Warning("Remote configuration: timeout {} is outside 0..60 s; using 5 s", _settings.timeoutSeconds);
        _settings.timeoutSeconds = 5.0;
    }
    if (_settings.maxBytes == 0) _settings.maxBytes = RemoteConfigValues::kDefaultMaxBytes;
    _values.SetLog(&_log);
    if (_settings.url.empty()) return;
    std::string error;
    _url = RemoteUrl::Parse(_settings.url, error);
    // The address itself stays out of the log: its path or query may carry a token.
    if (!_url) _log.Warning("Remote configuration: the address is unusable ({}); using the defaults", error);
}

HttpRemoteConfig::~HttpRemoteConfig() = default;

void HttpRemoteConfig::FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app)
{
    if (Busy()) return;  // the running fetch answers this one too
    if (!_url) {
        // Only noted here, so the completion comes from a Poll and not from inside the caller's
        // own FetchConfigs call.
        _pendingWithoutFetch = true;
        return;
    }
    _abandoned.reset();  // a fetch left behind by a timeout

    RemoteFetchRequest request;
    request.url = *_url;
    for (const auto& [name, value] : user) request.query.emplace_back("user." + name, value);
    for (const auto& [name, value] : app) request.query.emplace_back("app." + name, value);
    request.timeoutSeconds = _settings.timeoutSeconds;
    request.maxBytes = _settings.maxBytes;
    _deadline = std::chrono::steady_clock::now() + ToMicros(_settings.timeoutSeconds);
    _log.Info("Remote configuration: fetching from {}", _url->ForLog());
    _fetch = RemoteFetch::Start(std::move(request));
}

void HttpRemoteConfig::Poll()
{
    if (_pendingWithoutFetch) {
        // Cleared before Deliver: a handler may call FetchConfigs again, and clearing the flag
        // afterwards would lose that request.
        _pendingWithoutFetch = false;
        _values = RemoteConfigValues();
        _values.SetLog(&_log);
        _log.Info("Remote configuration: no address is set; using the defaults");
        Deliver({ConfigOrigin::Default, ConfigRequestStatus::Failed, "no address is set"});
        return;
    }
    if (!_fetch) return;

    std::optional<RemoteConfigValues> values;
    std::string error;
    // Asked before the deadline is checked, so a result that is already there wins even if this
    // Poll comes late.
    if (std::optional<RemoteFetchResult> result = _fetch->Poll()) {
        if (result->ok)
            values = RemoteConfigValues::Parse(result->body, _settings.maxBytes, error);
        else
            error = std::move(result->error);
        // Busy() must be false by the time Deliver runs, or a fetch started by a handler would be
        // ignored.
        _fetch.reset();
    } else if (std::chrono::steady_clock::now() >= _deadline) {
        // Stuck somewhere the fetch's own time limits do not reach (a name lookup, a server that
        // trickles headers): give up on it without waiting; it is let go of later.
        _fetch->Cancel();
        // The move leaves _fetch null, so a late answer is not polled any more and cannot replace
        // the defaults.
        _abandoned = std::move(_fetch);
        error = fmt::format("no answer within {:g} s", _settings.timeoutSeconds);
    } else {
        return;
    }

    if (values) {
        _values = std::move(*values);
        if (_values.Dropped() > 0)
            _log.Warning("Remote configuration: {} entries that are not booleans, numbers or strings were ignored",
                         _values.Dropped());
        _log.Info("Remote configuration: {} values fetched from {}", _values.Count(), _url->ForLog());
        _values.SetLog(&_log);
        Deliver({ConfigOrigin::Remote, ConfigRequestStatus::Success, {}});
    } else {
        // A failure also discards the values of an earlier successful fetch. The fresh object has
        // no log, hence SetLog again.
        _values = RemoteConfigValues();
        _values.SetLog(&_log);
        _log.Warning("Remote configuration: the fetch from {} failed: {}; using the defaults", _url->ForLog(), error);
        Deliver({ConfigOrigin::Default, ConfigRequestStatus::Failed, error});
    }
}

void HttpRemoteConfig::Deliver(ConfigResponse response)
{
    FetchCompleted.Raise(response);
}
