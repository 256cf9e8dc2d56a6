#pragma once
// A small HTTP server on 127.0.0.1 with an ephemeral port, for tests of the remote fetch. Routes
// are set before Start; a "slow" route holds its answer until the hold is released or a few
// seconds have passed, so no test can hang on it. Stopped and joined when it goes.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestHttpServer {
public:
    httplib::Server server;

    TestHttpServer()
    {
        server.set_keep_alive_max_count(1);
    }
    ~TestHttpServer() { Stop(); }

    // Serves a fixed body (and status) at `path`.
    void Serve(const std::string& path, std::string body, int status = 200)
    {
        server.Get(path, [this, body, status](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // Answers only after `seconds`, or when released.
    void ServeSlowly(const std::string& path, std::string body, double seconds)
    {
        server.Get(path, [this, body, seconds](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            std::unique_lock lock(_mutex);
            _cv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _released; });
            res.set_content(body, "application/json");
        });
    }
    // A body without a length, streamed in chunks, `chunks` times `chunk`.
    void ServeChunked(const std::string& path, std::string chunk, int chunks)
    {
        server.Get(path, [this, chunk, chunks](const httplib::Request& req, httplib::Response& res) {
            Record(req);
            res.set_chunked_content_provider("application/json", [chunk, chunks, sent = 0](size_t, httplib::DataSink& sink) mutable {
                if (sent++ < chunks)
                    sink.write(chunk.data(), chunk.size());
                else
                    sink.done();
                return true;
            });
        });
    }

    bool Start()
    {
        _port = server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) return false;
        _thread = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 200 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return server.is_running();
    }
    void Stop()
    {
        {
            std::lock_guard lock(_mutex);
            _released = true;
        }
        _cv.notify_all();
        server.stop();
        if (_thread.joinable()) _thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    int Requests() const
    {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    std::string LastQuery(const std::string& name) const
    {
        std::lock_guard lock(_mutex);
        auto it = _lastParams.find(name);
        return it == _lastParams.end() ? std::string("<absent>") : it->second;
    }

private:
    void Record(const httplib::Request& req)
    {
        std::lock_guard lock(_mutex);
        ++_requests;
        _lastParams.clear();
        for (const auto& [k, v] : req.params) _lastParams[k] = v;
    }

    int _port = 0;
    std::thread _thread;
    mutable std::mutex _mutex;
    std::condition_variable _cv;
    bool _released = false;
    int _requests = 0;
    std::map<std::string, std::string> _lastParams;
};
