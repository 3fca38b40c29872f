#include "engine/net/http_client.h"

#include "engine/core/log.h"
#include "engine/net/curl_api.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

namespace {

constexpr long MAX_TIMEOUT_MS = 24L * 60L * 60L * 1000L;
// All header lines of one answer together; real answers send a few hundred bytes.
constexpr size_t MAX_HEADER_BYTES = 256 * 1024;

// Only reached once CurlApi::Get() has answered, which a client checks as it is made.
const CurlApi& Curl() { return *CurlApi::Get(); }

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    const auto first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

long TimeoutMs(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        seconds = HttpRequest::DEFAULT_TIMEOUT_SECONDS;
    }
    const double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
    return static_cast<long>(std::clamp(ms, 1.0, static_cast<double>(MAX_TIMEOUT_MS)));
}

// Tokens often travel in the query; keep them out of the log file.
std::string_view LoggableUrl(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

std::string CheckUrl(const std::string& url) {
    if (url.find('\0') != std::string::npos) {
        return "invalid URL: embedded NUL";
    }
    CURLU* parsed = Curl().url();
    if (parsed == nullptr) {
        return "invalid URL: out of memory";
    }
    std::string error;
    const CURLUcode code = Curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    if (code != CURLUE_OK) {
        error = std::string("invalid URL: ") + Curl().url_strerror(code);
    } else {
        char* scheme = nullptr;
        if (Curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || scheme == nullptr ||
            (std::string_view(scheme) != "http" && std::string_view(scheme) != "https")) {
            error = "invalid URL: only http and https are allowed";
        }
        Curl().free(scheme);
    }
    Curl().url_cleanup(parsed);
    return error;
}

// A header must not be able to smuggle a second header or a second request into the stream.
std::string CheckHeader(const std::pair<std::string, std::string>& header) {
    const std::string& name = header.first;
    const bool badName = name.empty() || name.find_first_of(": \t\r\n") != std::string::npos ||
                         name.find('\0') != std::string::npos;
    const bool badValue = header.second.find_first_of("\r\n") != std::string::npos ||
                          header.second.find('\0') != std::string::npos;
    if (badName || badValue) {
        return "invalid header \"" + name + "\"";
    }
    return {};
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

struct HttpClient::Transfer {
    std::shared_ptr<HttpTask::State> state;
    std::string method;
    std::string url;
    bool quiet = false;
    // Set when the transfer never reached the multi handle; reported on the next Pump.
    std::string startError;
    // A request made before libcurl had loaded, kept until it has.
    std::unique_ptr<HttpRequest> waiting;

    CURLM* multi = nullptr;  // non-null while attached
    CURL* easy = nullptr;
    curl_slist* requestHeaders = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    size_t maxBodyBytes = HttpRequest::DEFAULT_MAX_BODY_BYTES;
    size_t headerBytes = 0;
    // Set when a callback stopped the transfer because the answer grew past its limit.
    std::string overLimit;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    ~Transfer() {
        if (multi != nullptr) {
            Curl().multi_remove_handle(multi, easy);
        }
        if (easy != nullptr) {
            Curl().easy_cleanup(easy);
        }
        if (requestHeaders != nullptr) {
            Curl().slist_free_all(requestHeaders);
        }
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        const size_t length = size * count;
        // Checked before the append: an endless body must never be held, only refused.
        if (length > self.maxBodyBytes - self.body.size()) {
            self.overLimit = "answer body larger than " + std::to_string(self.maxBodyBytes) + " bytes";
            return CURL_WRITEFUNC_ERROR;
        }
        self.body.append(data, length);
        return length;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto& self = *static_cast<Transfer*>(user);
        const size_t length = size * count;
        self.headerBytes += length;
        if (self.headerBytes > MAX_HEADER_BYTES) {
            self.overLimit = "answer headers larger than " + std::to_string(MAX_HEADER_BYTES) + " bytes";
            return CURL_WRITEFUNC_ERROR;
        }
        const std::string_view raw(data, length);
        const std::string_view line = Trim(raw);
        if (line.starts_with("HTTP/")) {
            // A new status line (after a 100 Continue or a proxy's answer): only the final answer's headers count.
            self.headers.clear();
            self.headerBytes = length;
        } else if (!line.empty() && (raw.front() == ' ' || raw.front() == '\t') && !self.headers.empty()) {
            // Obsolete line folding: the line continues the previous value.
            self.headers.back().second.append(" ").append(line);
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            self.headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
        }
        return length;
    }

    // Returns an empty string once the easy handle is set up and added to the multi handle.
    std::string Start(CURLM* targetMulti, const HttpRequest& request) {
        if (targetMulti == nullptr) {
            return "network unavailable";
        }
        const bool post = request.method == "POST";
        if (!post && request.method != "GET") {
            return "unsupported method \"" + request.method + "\"";
        }
        if (std::string error = CheckUrl(request.url); !error.empty()) {
            return error;
        }
        bool callerSetExpect = false;
        for (const auto& header : request.headers) {
            if (std::string error = CheckHeader(header); !error.empty()) {
                return error;
            }
            callerSetExpect = callerSetExpect || SameNameIgnoringCase(header.first, "Expect");
            // "Name:" would make curl drop the header; "Name;" is how curl sends one with an empty value.
            const std::string line = header.second.empty() ? header.first + ";" : header.first + ": " + header.second;
            curl_slist* grown = Curl().slist_append(requestHeaders, line.c_str());
            if (grown == nullptr) {
                return "out of memory";
            }
            requestHeaders = grown;
        }
        if (post && !callerSetExpect) {
            // curl would otherwise wait for a 100 Continue on larger bodies, costing a round trip or a stall.
            curl_slist* grown = Curl().slist_append(requestHeaders, "Expect:");
            if (grown == nullptr) {
                return "out of memory";
            }
            requestHeaders = grown;
        }

        easy = Curl().easy_init();
        if (easy == nullptr) {
            return "could not create a transfer";
        }
        CURLcode code = CURLE_OK;
        const auto set = [&code](CURLcode result) {
            if (code == CURLE_OK) {
                code = result;
            }
        };
        set(Curl().easy_setopt(easy, CURLOPT_PRIVATE, this));
        set(Curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()));
        set(Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L));
        // Signals belong to the game; curl must not install handlers or use alarm() for time-outs.
        set(Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
        // Dropping a transfer mid-lookup must not wait for the resolver's thread to finish: the
        // thread is left to end on its own, so quitting is never held up by a slow name server.
        set(Curl().easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L));
        set(Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMs(request.timeoutSeconds)));
        // An announced length past the limit fails before any of the body is read.
        set(Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes)));
        set(Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText));
        set(Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody));
        set(Curl().easy_setopt(easy, CURLOPT_WRITEDATA, this));
        set(Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader));
        set(Curl().easy_setopt(easy, CURLOPT_HEADERDATA, this));
        set(Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, requestHeaders));
        if (post) {
            set(Curl().easy_setopt(easy, CURLOPT_POST, 1L));
            // The size must be known before the copy, or curl stops at the first NUL.
            set(Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size())));
            set(Curl().easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data()));
        } else {
            set(Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L));
        }
        if (code != CURLE_OK) {
            return std::string("could not set up the transfer: ") + Curl().easy_strerror(code);
        }
        if (const CURLMcode added = Curl().multi_add_handle(targetMulti, easy); added != CURLM_OK) {
            return std::string("could not start the transfer: ") + Curl().multi_strerror(added);
        }
        multi = targetMulti;
        return {};
    }
};

HttpClient::HttpClient() {
    CurlApi::Preload();
    if (CurlApi::Ready()) {
        Connect();
    }
}

void HttpClient::Connect() {
    _connected = true;
    if (!CurlApi::Get()) {
        return;  // it has said why
    }
    _multi = Curl().multi_init();
    if (_multi == nullptr) {
        Log::Error("HTTP: curl_multi_init failed; every request will fail");
    }
}

HttpClient::~HttpClient() {
    std::vector<std::unique_ptr<Transfer>> transfers = std::move(_transfers);
    _transfers.clear();
    for (auto& transfer : transfers) {
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        transfer->state->Complete(std::move(cancelled));
        transfer.reset();
    }
    if (_multi != nullptr) {
        Curl().multi_cleanup(Multi(_multi));
    }
}

HttpTask HttpClient::Send(HttpRequest request) {
    auto state = std::make_shared<HttpTask::State>();
    state->client = this;
    auto transfer = std::make_unique<Transfer>();
    transfer->state = state;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->quiet = request.quiet;
    transfer->maxBodyBytes =
        request.maxBodyBytes > 0 ? request.maxBodyBytes : HttpRequest::DEFAULT_MAX_BODY_BYTES;
    if (_connected) {
        transfer->startError = transfer->Start(Multi(_multi), request);
    } else {
        transfer->waiting = std::make_unique<HttpRequest>(std::move(request));  // started once libcurl is in
    }
    _transfers.push_back(std::move(transfer));
    return HttpTask(std::move(state));
}

HttpTask HttpClient::Post(std::string url, std::string body, std::vector<std::pair<std::string, std::string>> headers,
                          float timeoutSeconds) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.headers = std::move(headers);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request));
}

HttpTask HttpClient::Get(std::string url, float timeoutSeconds) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return Send(std::move(request));
}

bool HttpClient::HostNeedsNoLookup(const std::string& url) {
    // Read by hand rather than by curl's parser: the network clock asks before libcurl has loaded.
    if (url.find('\0') != std::string::npos) {
        return false;
    }
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos || schemeEnd == 0) {
        return false;
    }
    std::string_view authority(url);
    authority = authority.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority = authority.substr(at + 1);
    }
    std::string name;
    unsigned char address[16];
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        name = std::string(authority.substr(1, close - 1));
        return inet_pton(AF_INET6, name.c_str(), address) == 1;
    }
    name = std::string(authority.substr(0, authority.find(':')));
    return SameNameIgnoringCase(name, "localhost") || inet_pton(AF_INET, name.c_str(), address) == 1;
}

void HttpClient::WaitForLibrary() {
    if (_connected) {
        return;
    }
    Connect();
    for (const auto& transfer : _transfers) {
        if (transfer->waiting) {
            transfer->startError = transfer->Start(Multi(_multi), *transfer->waiting);
            transfer->waiting.reset();
        }
    }
}

void HttpClient::Pump() {
    if (_transfers.empty()) {
        return;
    }
    if (!_connected) {
        if (!CurlApi::Ready()) {
            return;
        }
        WaitForLibrary();  // loaded: no wait
    }

    std::vector<Transfer*> notStarted;
    for (const auto& transfer : _transfers) {
        if (transfer->multi == nullptr) {
            notStarted.push_back(transfer.get());
        }
    }
    for (Transfer* transfer : notStarted) {
        HttpResponse failed;
        failed.error = transfer->startError.empty() ? "could not start the transfer" : transfer->startError;
        if (!transfer->quiet)
            Log::Warning("HTTP " + transfer->method + " " + std::string(LoggableUrl(transfer->url)) + ": " + failed.error);
        Finish(*transfer, std::move(failed));
    }
    if (_multi == nullptr) {
        return;
    }

    // Never curl_multi_poll/wait here: this runs inside a frame.
    int running = 0;
    Curl().multi_perform(Multi(_multi), &running);

    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(Multi(_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // The message dies with the handle's removal; take what is needed first.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        void* user = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &user);
        auto* transfer = static_cast<Transfer*>(user);
        if (transfer == nullptr) {
            continue;
        }

        HttpResponse response;
        long status = 0;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
        response.body = std::move(transfer->body);
        response.headers = std::move(transfer->headers);
        const std::string detail = transfer->errorText[0] != '\0' ? transfer->errorText : Curl().easy_strerror(result);
        if (!transfer->overLimit.empty()) {
            response.error = transfer->overLimit;
            response.body.clear();
        } else if (result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "answer body larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
            response.body.clear();
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            response.error = "timed out: " + detail;
        } else if (result != CURLE_OK) {
            response.error = detail;
        } else if (status >= 400) {
            response.error = "HTTP " + std::to_string(status);
        }
        if (!response.error.empty() && !transfer->quiet) {
            Log::Warning("HTTP " + transfer->method + " " + std::string(LoggableUrl(transfer->url)) + ": " +
                         response.error);
        }
        Finish(*transfer, std::move(response));
    }
}

int HttpClient::InFlight() const {
    return static_cast<int>(_transfers.size());
}

void HttpClient::Abort(HttpTask::State& state) {
    const auto found = std::find_if(_transfers.begin(), _transfers.end(),
                                    [&state](const auto& transfer) { return transfer->state.get() == &state; });
    if (found == _transfers.end()) {
        return;
    }
    HttpResponse cancelled;
    cancelled.error = "cancelled";
    Finish(**found, std::move(cancelled));
}

void HttpClient::Finish(Transfer& transfer, HttpResponse response) {
    const auto found = std::find_if(_transfers.begin(), _transfers.end(),
                                    [&transfer](const auto& owned) { return owned.get() == &transfer; });
    if (found == _transfers.end()) {
        return;
    }
    std::unique_ptr<Transfer> owned = std::move(*found);
    _transfers.erase(found);
    owned->state->Complete(std::move(response));
    // Dropping it detaches the easy handle from the multi handle and frees it.
}

}  // namespace engine
