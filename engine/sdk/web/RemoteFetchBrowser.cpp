// RemoteFetch in a web page: the browser's fetch, asynchronous on the page's own event loop, with
// an AbortController for the time limit and the body read piece by piece against the size limit.
// The page keeps each fetch's outcome under a number until Poll picks it up.

#include "engine/sdk/RemoteFetch.h"

#include <fmt/format.h>

#include <emscripten.h>

namespace {

// Starts a fetch of `url`; returns its number.
EM_JS(int, legwork_fetch_start, (const char* urlText, double timeoutMs, double maxBytes), {
    var fetches = Module["legworkFetches"] || (Module["legworkFetches"] = {next : 1, jobs : {}});
    var id = fetches.next++;
    var job = {state : 0, body : "", error : "", controller : new AbortController(), late : false};
    fetches.jobs[id] = job;
    var fail = function(why) { if (job.state === 0) { job.state = 2; job.error = why; } };
    var timer = setTimeout(function() { job.late = true; job.controller.abort(); }, timeoutMs);
    fetch(UTF8ToString(urlText), {
        headers : {"Accept" : "application/json"},
        redirect : "manual",
        credentials : "omit",
        cache : "no-store",
        signal : job.controller.signal
    }).then(function(response) {
        // With manual redirects the browser reports a redirect as an opaque response whose status
        // is 0, so this test must precede the status test to give the right reason.
        if (response.type === "opaqueredirect") throw {legwork : "the server answered with a redirect"};
        if (response.status !== 200) throw {legwork : "the server answered with status " + response.status};
        var length = response.headers.get("Content-Length");
        // The comparison is negated so that a length that is not a number is refused too: every
        // comparison with NaN is false.
        if (length !== null && !(Number(length) <= maxBytes)) throw {legwork : "too large"};
        // Without a readable stream the text is taken whole, and the size check in the next step
        // is the one that applies.
        if (!response.body) return response.text();
        var reader = response.body.getReader();
        var decoder = new TextDecoder();
        var size = 0, text = "";
        var pump = function() {
            return reader.read().then(function(part) {
                // The last decode call, without input, flushes the bytes of a character left
                // incomplete at the end.
                if (part.done) return text + decoder.decode();
                size += part.value.length;
                // Counts raw bytes as they arrive, since Content-Length may be absent. The abort
                // stops the rest of the download.
                if (size > maxBytes) { job.controller.abort(); throw {legwork : "too large"}; }
                // Stream mode holds back a character split between two pieces until its remaining
                // bytes come.
                text += decoder.decode(part.value, {stream : true});
                return pump();
            });
        };
        return pump();
    }).then(function(text) {
        clearTimeout(timer);
        // Decoding can make the text longer: an invalid byte becomes a replacement character of
        // three bytes. With a limit of 256, 100 such bytes pass the count above but make 300 here.
        if (lengthBytesUTF8(text) > maxBytes) return fail("too large");
        if (job.state === 0) { job.state = 1; job.body = text; }
    }, function(e) {
        clearTimeout(timer);
        // An abort by the timer rejects like other failures, so the flag is tested first. "late"
        // and "too large" are markers that Poll turns into full messages.
        if (job.late) fail("late");
        else if (e && e.legwork) fail(e.legwork);
        else fail("the server could not be reached");
    });
    return id;
});

// 0 while running, 1 done with a document, 2 failed; `bytes` gets the size of the body or error.
EM_JS(int, legwork_fetch_state, (int id, int* bytes), {
    var job = Module["legworkFetches"].jobs[id];
    if (!job) return 2;
    HEAP32[bytes >> 2] = lengthBytesUTF8(job.state === 1 ? job.body : job.error);
    return job.state;
});

// Copies the body (or the error) of a finished fetch into `out` and forgets the fetch.
EM_JS(void, legwork_fetch_take, (int id, char* out, int size), {
    var job = Module["legworkFetches"].jobs[id];
    if (!job) return;
    stringToUTF8(job.state === 1 ? job.body : job.error, out, size);
    delete Module["legworkFetches"].jobs[id];
});

// Callbacks that still arrive after the abort reach only the job object they captured, which is no
// longer in the table. An unknown number is ignored.
EM_JS(void, legwork_fetch_cancel, (int id), {
    var jobs = Module["legworkFetches"] ? Module["legworkFetches"].jobs : {};
    if (jobs[id]) {
        jobs[id].controller.abort();
        delete jobs[id];
    }
});

// Percent-encodes everything but the characters that never need it.
std::string Encode(const std::string& text)
{
    std::string out;
    // Works byte by byte and unsigned, so each byte of a UTF-8 character gives two hex digits: a
    // space becomes %20 and é becomes %C3%A9.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

// Owns one entry of the page's table through its number. Numbers start at 1, so an _id of 0 means
// there is nothing left to poll or cancel.
class BrowserFetch final : public RemoteFetch {
public:
    explicit BrowserFetch(RemoteFetchRequest request) : _request(std::move(request))
    {
        std::string url = _request.url.Origin() + _request.url.path;
        // The path may already hold a query: "/config?v=1" continues with '&', while "/config"
        // starts one with '?'.
        char separator = url.find('?') == std::string::npos ? '?' : '&';
        for (const auto& [name, value] : _request.query) {
            url += separator + Encode(name) + "=" + Encode(value);
            separator = '&';
        }
        _id = legwork_fetch_start(url.c_str(), _request.timeoutSeconds * 1000.0, double(_request.maxBytes));
    }
    ~BrowserFetch() override { Cancel(); }

    std::optional<RemoteFetchResult> Poll() override
    {
        // Also the answer to a Poll made after the result was handed out, since that clears the
        // number too.
        if (!_id) return RemoteFetchResult{false, {}, "cancelled"};
        int bytes = 0;
        int state = legwork_fetch_state(_id, &bytes);
        if (state == 0) return std::nullopt;
        // One byte more than the text, for the terminating zero that stringToUTF8 writes; the
        // resize below drops it again.
        std::string text(static_cast<size_t>(bytes) + 1, '\0');
        legwork_fetch_take(_id, text.data(), static_cast<int>(text.size()));
        text.resize(static_cast<size_t>(bytes));
        // The take has already removed the entry, so the destructor's Cancel must find nothing to
        // do.
        _id = 0;
        if (state == 1) return RemoteFetchResult{true, std::move(text), {}};
        // Only here are the limits known in the request's own units, so the markers get their
        // numbers now. Reasons that already begin with "the server" pass unchanged.
        if (text == "too large")
            text = "the document is larger than " + std::to_string(_request.maxBytes) + " bytes";
        else if (text == "late")
            text = fmt::format("no answer within {:g} s", _request.timeoutSeconds);
        else if (text.rfind("the server", 0) != 0)
            text = "the request failed: " + text;
        return RemoteFetchResult{false, {}, std::move(text)};
    }

    void Cancel() override
    {
        if (_id) legwork_fetch_cancel(_id);
        _id = 0;
    }

private:
    RemoteFetchRequest _request;
    int _id = 0;
};

}  // namespace

std::unique_ptr<RemoteFetch> RemoteFetch::Start(RemoteFetchRequest request)
{
    return std::make_unique<BrowserFetch>(std::move(request));
}
