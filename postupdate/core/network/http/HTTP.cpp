/*
 * Runs one blocking libcurl transfer per call through curlpp. get, post and del only fill an
 * Exchange; perform adds the object's timeouts, sets up a handle of its own and turns exceptions
 * into a false result with the error in the caller's state.
 */
#include "core/network/http/HTTP.h"

#include "CurlSupport.h"

#include <curlpp/Easy.hpp>
#include <curlpp/Exception.hpp>
#include <curlpp/Infos.hpp>

namespace postupdate {

struct HTTP::Exchange : EasyTransfer
{
    HeaderList headers;
};

HTTP::HTTP(long connectTimeoutSeconds, long timeoutMillis)
    : m_connectTimeoutSeconds(connectTimeoutSeconds)
    , m_timeoutMillis(timeoutMillis)
{}

bool HTTP::get(HttpState &state, const std::string &url, const HeaderList &headers,
               std::string &responseBody) const
{
    Exchange exchange;
    exchange.url = url;
    exchange.headers = headers;
    return perform(state, exchange, responseBody);
}

bool HTTP::post(HttpState &state, const std::string &url, const HeaderList &headers,
                const std::string &requestBody, std::string &responseBody,
                bool includeResponseHeaders) const
{
    Exchange exchange;
    exchange.url = url;
    exchange.headers = headers;
    exchange.method = EasyTransfer::Method::Post;
    exchange.body = requestBody.data();
    // The size goes along with the pointer, so a body with zero bytes in it keeps its full length.
    // requestBody outlives the transfer because perform blocks until it has ended.
    exchange.bodySize = static_cast<long>(requestBody.size());
    exchange.includeHeaders = includeResponseHeaders;
    return perform(state, exchange, responseBody);
}

bool HTTP::del(HttpState &state, const std::string &url, const HeaderList &headers,
               std::string &responseBody) const
{
    Exchange exchange;
    exchange.url = url;
    exchange.headers = headers;
    exchange.method = EasyTransfer::Method::Delete;
    return perform(state, exchange, responseBody);
}

bool HTTP::perform(HttpState &state, const Exchange &exchange, std::string &responseBody) const
{
    Exchange timed = exchange;
    timed.connectTimeoutSeconds = m_connectTimeoutSeconds;
    timed.timeoutMillis = m_timeoutMillis;
    try {
        // Declared before `easy` and so destroyed after it: libcurl keeps a pointer to the header
        // list, not a copy.
        const CurlList headers(timed.headers);
        const CurlList noPin;
        const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();
        curlpp::Easy easy;
        BodySink sink(easy.getHandle(), responseBody);
        configureEasy(easy.getHandle(), timed, headers, noPin, *roots, sink);
        easy.perform();
        state.responseCode = curlpp::infos::ResponseCode::get(easy);
        return true;
    } catch (const curlpp::LibcurlRuntimeError &e) {
        state.errorCode = e.whatCode();
        // An empty text is replaced by libcurl's own description of the code.
        state.errorText = *e.what() ? e.what() : curl_easy_strerror(e.whatCode());
    } catch (const curlpp::LibcurlLogicError &e) {
        state.errorCode = e.whatCode();
        state.errorText = e.what();
    } catch (const std::exception &e) {
        // Has to come last, since the curlpp exceptions above also derive from std::exception. It
        // sets only the text: errorCode stays as the caller passed it, 0 in a fresh state.
        state.errorText = e.what();
    }
    return false;
}

} // namespace postupdate
