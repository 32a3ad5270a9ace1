// The dispatcher of the account and payment service: the one road by which a request goes out
// and its reply becomes the caller's record.
//
// SendServiceRequest blocks the calling worker thread for the whole exchange: one HTTP-DNS resend
// at most, the web verification of code 1351 (only off the UI thread, only for an https page on
// the API host or a configured verification host), the end-of-login notice of code 1314 on the
// UI thread. Every outcome is the record's code and reason; nothing is thrown. Logged URLs, bodies
// and replies pass through MaskSensitiveFields; headers are never logged.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BaseResponse;

using RequestHeaders = std::map<std::string, std::string>;
using RequestParams = std::map<std::string, std::string>;

// The transport result of the latest exchange (0, or the HTTP library's error number) and the
// record's code after it. Any thread may read them; the last writer wins.
extern std::atomic<std::int32_t> LastTransportCode;
extern std::atomic<std::int32_t> LastServiceCode;

constexpr int kRequestTimeoutMs = 5000;

// When the dispatcher sends a request once more through HTTP-DNS. A request that pays or
// creates an order goes again only when its first attempt cannot have reached the service (no
// connection was made): its caller reads the order's status instead.
enum class Resend { AfterAnyFailure, OnlyUnsent };
constexpr int kStatusPollTimeoutMs = 15000;

// Sends the request and fills `response`. `base_url` empty: the current environment's API base
// URL. A null record is logged and nothing is sent.
void SendServiceRequest(BaseResponse *response, const RequestHeaders &headers,
                        const std::vector<std::string> &path, const RequestParams &params,
                        bool use_get, int timeout_ms, bool is_retry = false,
                        const std::string &base_url = std::string(),
                        Resend resend = Resend::AfterAnyFailure);

// GETs `url` (http or https only, redirects included) with one HTTP-DNS resend; true for status
// 200 or 201, `body` then holding that attempt's reply.
bool HttpGetWithRetry(const std::string &url, std::string &body);

// A copy of `text` with the value of every sensitive parameter, and of every JSON string member
// with such a name, written over with one "x" per character.
std::string MaskSensitiveFields(const std::string &text);

// "Content-Type: application/x-www-form-urlencoded", for GET as well as POST.
void AddFormContentType(RequestHeaders &headers);
