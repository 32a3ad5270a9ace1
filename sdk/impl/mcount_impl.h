// The analytics recorder: turns each analytics event of the library into a key and a compact
// JSON text carrying the common fields, and hands it to the game (callback slot 25) on the UI
// thread. It also owns the transaction ids and the ten-minute online-time report. The ids and
// the online start are guarded by one lock; the timer belongs to the net thread.
#pragma once

#include "timer.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <string>

namespace qbase {
class Http;
}
namespace Tolv {
struct MCountConfig;
}

class ImplBase
{
public:
    virtual ~ImplBase() = default;
};

class MCountImpl : public ImplBase
{
public:
    static MCountImpl &GetInstance();
    ~MCountImpl() override;

    // Parses `data`; drops a text that is not a JSON object or null.
    void Record(const std::string &key, const std::string &data, bool first, bool second);
    void RecordEvent(const std::string &event_name, const std::string &login_type,
                     const std::string &is_webview, const std::string &result,
                     const std::string &code, const std::string &status);
    void RecordClick(const std::string &page_name, const std::string &button_name, bool first);
    void RecordPage(const std::string &page_name, bool first);
    void RecordLoadSkin(bool success, const std::string &version, int type, int code);
    void RecordLoginFinish(const std::string &result);
    void RecordLoginResult(bool success, int login_type);
    void RecordServerApi(const qbase::Http &request, bool via_http_dns, bool first);
    // Status of a finished transfer: the libcurl result mapped, else the HTTP status (0 below 0).
    static int ServerApiStatus(int curl_code, int http_code);
    void RecordSimpleEvent(const std::string &key, bool first);
    void RecordRawInfo(const std::string &text);

    // On the net thread: starts the repeating report once.
    void StartOnlineReportTimer();
    void ReportOnline();
    void StopOnlineCount();

    std::string NextTransactionId();
    void ResetTransactionId();
    // At release: the next init starts the transaction ids again from 1, as a newly loaded
    // library does; the game's base stays.
    void RestartTransactionIds();
    std::string GetTransId() const;
    std::string GetVskTransactionId() const;
    std::string GetAasVskTransactionId() const;
    void SetTransId(const std::string &id);
    void SetVskTransactionId(const std::string &id);
    void SetAasVskTransactionId(const std::string &id);
    void SetConfig(const Tolv::MCountConfig &config);
    // The analytics application key (a setting).
    static std::string GetAppKey();

private:
    static constexpr std::int64_t kClosed = std::numeric_limits<std::int64_t>::max();

    MCountImpl();
    static std::int64_t NowSeconds();

    mutable std::mutex m_lock;
    std::string m_baseTransactionId; // guarded by m_lock, as the fields below
    std::string m_transactionId;
    std::int32_t m_counter = 0;
    std::string m_transId;
    std::string m_vskTransactionId;
    std::string m_aasVskTransactionId;
    std::int64_t m_onlineStart = kClosed;
    qbase::Timer<MCountImpl> m_onlineTimer; // net thread only
};
