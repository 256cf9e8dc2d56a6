#include "engine/sdk/HttpRemoteConfig.h"

#include "engine/core/Log.h"

#include <httplib.h>

#include <cstdlib>
#include <mutex>

struct HttpRemoteConfig::Job {
    // Set before the worker starts, read-only afterwards.
    RemoteUrl url;
    httplib::Params params;
    std::chrono::steady_clock::time_point deadline;
    double timeoutSeconds = 0.0;
    size_t maxBytes = 0;

    std::mutex mutex;
    // Guarded by the mutex.
    httplib::Client* client = nullptr;
    bool cancelled = false;
    bool done = false;
    std::optional<RemoteConfigValues> values;
    std::string error;
};

// Lets the main thread reach the worker's client (to stop it) exactly while the client lives.
class HttpRemoteConfig::ClientRegistration {
public:
    // Not registered when the fetch was cancelled before the client was made.
    ClientRegistration(Job& job, httplib::Client& client) : _job(job)
    {
        std::lock_guard lock(_job.mutex);
        if (_job.cancelled) return;
        _job.client = &client;
        _registered = true;
    }
    ~ClientRegistration() { Release(); }
    ClientRegistration(const ClientRegistration&) = delete;
    ClientRegistration& operator=(const ClientRegistration&) = delete;

    bool Registered() const { return _registered; }
    void Release()
    {
        if (!_registered) return;
        std::lock_guard lock(_job.mutex);
        _job.client = nullptr;
        _registered = false;
    }

private:
    Job& _job;
    bool _registered = false;
};

namespace {

std::chrono::microseconds ToMicros(double seconds)
{
    return std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

std::string Seconds(double s)
{
    return fmt::format("{:g} s", s);
}

std::string Describe(httplib::Error error)
{
    switch (error) {
    case httplib::Error::Connection: return "the server could not be reached";
    case httplib::Error::SSLConnection: return "no secure connection could be made";
    case httplib::Error::SSLServerVerification: return "the server's certificate is not trusted";
    case httplib::Error::Read:
    case httplib::Error::Write: return "the connection broke";
    case httplib::Error::ConnectionTimeout: return "the server did not answer in time";
    case httplib::Error::Canceled: return "cancelled";
    default: return httplib::to_string(error);
    }
}

}  // namespace

HttpRemoteConfig::HttpRemoteConfig(Log& log, RemoteConfigSettings settings) : _log(log), _settings(std::move(settings))
{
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

HttpRemoteConfig::~HttpRemoteConfig()
{
    if (_workerJob) {
        std::lock_guard lock(_workerJob->mutex);
        _workerJob->cancelled = true;
        if (_workerJob->client) _workerJob->client->stop();
    }
    JoinWorker();
}

void HttpRemoteConfig::JoinWorker()
{
    if (_worker.joinable()) _worker.join();
    _workerJob.reset();
}

void HttpRemoteConfig::FetchConfigs(const RemoteAttributes& user, const RemoteAttributes& app)
{
    if (Busy()) return;  // the running fetch answers this one too
    if (!_url) {
        _pendingWithoutFetch = true;
        return;
    }
    JoinWorker();  // a worker left behind by a timed-out fetch

    auto job = std::make_shared<Job>();
    job->url = *_url;
    for (const auto& [name, value] : user) job->params.emplace("user." + name, value);
    for (const auto& [name, value] : app) job->params.emplace("app." + name, value);
    job->timeoutSeconds = _settings.timeoutSeconds;
    job->maxBytes = _settings.maxBytes;
    job->deadline = std::chrono::steady_clock::now() + ToMicros(_settings.timeoutSeconds);
    _deadline = job->deadline;
    _job = job;
    _workerJob = job;
    _log.Info("Remote configuration: fetching from {}", _url->ForLog());
    _worker = std::thread(&HttpRemoteConfig::Run, std::move(job));
}

void HttpRemoteConfig::Run(std::shared_ptr<Job> job)
{
    std::optional<RemoteConfigValues> values;
    std::string error;
    try {
        httplib::Client client(job->url.Origin());
        // Declared after the client, so it goes first on every way out, a throw included: the main
        // thread never sees a pointer to a client that is gone.
        ClientRegistration registration(*job, client);
        if (!registration.Registered()) {
            std::lock_guard lock(job->mutex);
            job->done = true;
            job->error = "cancelled";
            return;
        }
        auto limit = ToMicros(job->timeoutSeconds);
        client.set_connection_timeout(limit);
        client.set_read_timeout(limit);
        client.set_write_timeout(limit);
        client.set_follow_location(false);
        client.set_keep_alive(false);
        client.enable_server_certificate_verification(true);

        std::string body;
        bool tooLarge = false;
        bool late = false;
        httplib::Headers headers{{"Accept", "application/json"}};
        auto onResponse = [&](const httplib::Response& response) {
            if (response.has_header("Content-Length")) {
                const std::string& length = response.get_header_value("Content-Length");
                char* end = nullptr;
                unsigned long long n = std::strtoull(length.c_str(), &end, 10);
                if (end == length.c_str() || n > job->maxBytes) {
                    tooLarge = true;
                    return false;
                }
            }
            return true;
        };
        auto onContent = [&](const char* data, size_t size) {
            if (body.size() + size > job->maxBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            if (std::chrono::steady_clock::now() > job->deadline) {
                late = true;
                return false;
            }
            return true;
        };
        httplib::Result result = client.Get(job->url.path, job->params, headers, onResponse, onContent);
        registration.Release();

        if (tooLarge)
            error = "the document is larger than " + std::to_string(job->maxBytes) + " bytes";
        else if (late || std::chrono::steady_clock::now() > job->deadline)
            error = "no answer within " + Seconds(job->timeoutSeconds);
        else if (!result)
            error = "the request failed: " + Describe(result.error());
        else if (result->status != 200)
            error = "the server answered with status " + std::to_string(result->status);
        else
            values = RemoteConfigValues::Parse(body, job->maxBytes, error);
    } catch (const std::exception& e) {
        error = std::string("the request failed (") + e.what() + ")";
        values.reset();
    } catch (...) {
        error = "the request failed";
        values.reset();
    }

    std::lock_guard lock(job->mutex);
    job->client = nullptr;
    job->values = std::move(values);
    job->error = std::move(error);
    job->done = true;
}

void HttpRemoteConfig::Poll()
{
    if (_pendingWithoutFetch) {
        _pendingWithoutFetch = false;
        _values = RemoteConfigValues();
        _values.SetLog(&_log);
        _log.Info("Remote configuration: no address is set; using the defaults");
        Deliver({ConfigOrigin::Default, ConfigRequestStatus::Failed, "no address is set"});
        return;
    }
    if (!_job) return;

    std::optional<RemoteConfigValues> values;
    std::string error;
    bool finished = false;
    {
        std::lock_guard lock(_job->mutex);
        finished = _job->done;
        if (finished) {
            values = std::move(_job->values);
            error = std::move(_job->error);
        } else if (std::chrono::steady_clock::now() >= _deadline) {
            // The worker is stuck somewhere its own time limits do not reach (a name lookup, a
            // server that trickles headers): give up on it; it is joined later.
            _job->cancelled = true;
            if (_job->client) _job->client->stop();
            error = "no answer within " + Seconds(_settings.timeoutSeconds);
        } else {
            return;
        }
    }
    if (finished) JoinWorker();
    _job.reset();

    if (values) {
        _values = std::move(*values);
        if (_values.Dropped() > 0)
            _log.Warning("Remote configuration: {} entries that are not booleans, numbers or strings were ignored",
                         _values.Dropped());
        _log.Info("Remote configuration: {} values fetched from {}", _values.Count(), _url->ForLog());
        _values.SetLog(&_log);
        Deliver({ConfigOrigin::Remote, ConfigRequestStatus::Success, {}});
    } else {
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
