// A scripted browser host in place of the web-view helper: the library's web views talk to it
// through the helper's entry points, and it records every address they ask it to show. A test
// makes the shown page send bridge calls from an origin of its choice through the bridge handler
// the library registered with the helper, as a page of that origin would; no browser runs.
#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace webview_helper {
struct HelperRect;
}

class BrowserHostFake
{
public:
    // Makes the fake the helper of the process's web views; call before the core's Init (the
    // first web view then binds it instead of the helper library).
    static BrowserHostFake &Install();

    // Every address asked for (a new browser or a load into the open one), in order.
    std::vector<std::string> navigations() const;
    // How many browsers were made.
    int browsersMade() const;
    // Forgets the recorded navigations and browsers.
    void clear();

    // A notification of the page (`reqData` of the helper's "tiskelwebview_notify_native"), sent
    // from a page of `origin` ("https://host:port"); the library reads it on its UI thread.
    void sendNotification(const std::string &origin, const QJsonObject &notification) const;
    // Any bridge call text of a page of `origin`.
    void sendBridgeCall(const std::string &origin, const std::string &param) const;

private:
    BrowserHostFake() = default;
    static void *Create();
    static void CreateChild(void *handle, std::uint64_t, const webview_helper::HelperRect *,
                            const char *url, bool);
    static void LoadUrl(void *handle, const char *url);
    void record(const char *url, bool made);

    mutable std::mutex m_lock;
    std::vector<std::string> m_navigations; // guarded by m_lock
    int m_browsers = 0;                     // guarded by m_lock
};
