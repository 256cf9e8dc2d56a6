// RemoteFetch on a computer: cpp-httplib on a worker thread of the fetch's own. The worker
// touches nothing but its job; the main thread reads the job's outcome under its mutex.

#include "engine/sdk/RemoteFetch.h"

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

// Words the common failures for the log; other errors fall back to the library's own name for
// them.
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

// Shared by the main thread and the worker, each holding a shared_ptr. Request, params and
// deadline need no lock because they are complete before the thread starts; the fields after the
// mutex are touched only under it.
struct Job {
    // Set before the worker starts, read-only afterwards.
    RemoteFetchRequest request;
    httplib::Params params;
    // Limits the fetch as a whole, whereas the client's timeouts each limit a single connect, read
    // or write.
    std::chrono::steady_clock::time_point deadline;

    std::mutex mutex;
    // Guarded by the mutex.
    httplib::Client* client = nullptr;
    bool cancelled = false;
    bool done = false;
    RemoteFetchResult result;
};

// Lets the main thread reach the worker's client (to stop it) exactly while the client lives.
class ClientRegistration {
public:
    // Not registered when the fetch was cancelled before the client was made.
    ClientRegistration(Job& job, httplib::Client& client) : _job(job)
    {
        // Checking the flag and publishing the pointer under one lock leaves no gap: a Cancel
        // comes either before, and no request is made, or after, and finds a client to stop.
        std::lock_guard lock(_job.mutex);
        if (_job.cancelled) return;
        _job.client = &client;
        _registered = true;
    }
    ~ClientRegistration() { Release(); }
    ClientRegistration(const ClientRegistration&) = delete;
    ClientRegistration& operator=(const ClientRegistration&) = delete;

    bool Registered() const { return _registered; }
    // Waits for the mutex, so a Cancel that is inside stop() finishes before the client can be
    // destroyed. A second call does nothing, which lets the destructor follow an explicit release.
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

void Run(const std::shared_ptr<Job>& job)
{
    RemoteFetchResult result;
    const RemoteFetchRequest& request = job->request;
    // An exception leaving the thread's function would terminate the program, so each one is
    // turned into a failed result.
    try {
        httplib::Client client(request.url.Origin());
        // Declared after the client, so it goes first on every way out, a throw included: the main
        // thread never sees a pointer to a client that is gone.
        ClientRegistration registration(*job, client);
        if (!registration.Registered()) {
            std::lock_guard lock(job->mutex);
            job->done = true;
            job->result.error = "cancelled";
            return;
        }
        auto limit = ToMicros(request.timeoutSeconds);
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
        // Refuses a declared oversize before any of the body is read. With a limit of 65536, a
        // length of 70000 stops here, as does one that does not start with a number. Without the
        // header, onContent alone enforces the limit.
        auto onResponse = [&](const httplib::Response& response) {
            if (response.has_header("Content-Length")) {
                const std::string& length = response.get_header_value("Content-Length");
                char* end = nullptr;
                unsigned long long n = std::strtoull(length.c_str(), &end, 10);
                if (end == length.c_str() || n > request.maxBytes) {
                    tooLarge = true;
                    return false;
                }
            }
            return true;
        };
        auto onContent = [&](const char* data, size_t size) {
            // Tested before appending, so the body never grows past the limit: 65000 bytes held
            // plus 1000 arriving exceeds 65536 and is refused, while exactly 65536 passes.
            if (body.size() + size > request.maxBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, size);
            // A server sending a few bytes at a time can satisfy the read timeout again and again;
            // this check ends such a transfer.
            if (std::chrono::steady_clock::now() > job->deadline) {
                late = true;
                return false;
            }
            return true;
        };
        httplib::Result response = client.Get(request.url.path, job->params, headers, onResponse, onContent);
        registration.Release();

        // The order matters: a callback that returned false makes the request itself fail as
        // cancelled, so its real reason has to be looked at first. A complete answer that arrives
        // after the deadline is discarded too.
        if (tooLarge)
            result.error = "the document is larger than " + std::to_string(request.maxBytes) + " bytes";
        else if (late || std::chrono::steady_clock::now() > job->deadline)
            result.error = fmt::format("no answer within {:g} s", request.timeoutSeconds);
        else if (!response)
            result.error = "the request failed: " + Describe(response.error());
        else if (response->status != 200)
            result.error = "the server answered with status " + std::to_string(response->status);
        else {
            result.ok = true;
            result.body = std::move(body);
        }
    } catch (const std::exception& e) {
        result = {false, {}, std::string("the request failed (") + e.what() + ")"};
    } catch (...) {
        result = {false, {}, "the request failed"};
    }

    // The result and the done flag change under one lock, so Poll cannot see one without the
    // other.
    std::lock_guard lock(job->mutex);
    job->client = nullptr;
    job->result = std::move(result);
    job->done = true;
}

class ThreadFetch final : public RemoteFetch {
public:
    explicit ThreadFetch(RemoteFetchRequest request) : _job(std::make_shared<Job>())
    {
        _job->request = std::move(request);
        for (const auto& [name, value] : _job->request.query) _job->params.emplace(name, value);
        _job->deadline = std::chrono::steady_clock::now() + ToMicros(_job->request.timeoutSeconds);
        // Started last, once the job is filled in. The worker gets its own shared_ptr to the job.
        _worker = std::thread(&Run, _job);
    }

    ~ThreadFetch() override
    {
        // Cancelling first keeps the join short where stopping the client can end the request.
        Cancel();
        if (_worker.joinable()) _worker.join();
    }

    void Cancel() override
    {
        std::lock_guard lock(_job->mutex);
        // The flag covers a client that is not registered yet; stop() covers one already at work.
        _job->cancelled = true;
        if (_job->client) _job->client->stop();
    }

    std::optional<RemoteFetchResult> Poll() override
    {
        std::lock_guard lock(_job->mutex);
        if (!_job->done) return std::nullopt;
        // Moves the result out, so only the first call after completion gets the document.
        // HttpRemoteConfig drops the fetch at that point.
        return std::move(_job->result);
    }

private:
    std::shared_ptr<Job> _job;
    std::thread _worker;
};

}  // namespace

std::unique_ptr<RemoteFetch> RemoteFetch::Start(RemoteFetchRequest request)
{
    return std::make_unique<ThreadFetch>(std::move(request));
}
