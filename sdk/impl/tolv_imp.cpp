#include "tolv_imp.h"

#include "audio_mgr.h"
#include "b27_game_repair.h"
#include "com_apartment.h"
#include "file_util.h"
#include "global_service.h"
#include "framework_thread.h"
#include "host_config.h"
#include "http.h"
#include "httpdns.h"
#include "init_parameters.h"
#include "machine_id.h"
#include "mcount_impl.h"
#include "posted_message.h"
#include "skin_source.h"
#include "qlog.h"
#include "request_binding.h"
#include "system_util.h"
#include "text_convert.h"
#include "tolv_config.h"
#include "tolv_data_storage.h"
#include "tolv_interface.h"
#include "tolv_text_translator.h"
#include "web_verify_handoff.h"
#include "win_event_hook_handler.h"

#include <QFile>


#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr const char kTolvImpSource[] = "impl\\tolv_imp";
constexpr std::int64_t kLogFileLimit = 1000000;
constexpr std::uint32_t kLogNoDateInName = 0x200;

enum class OptionKind { Bool, Int, Text };

struct OptionRow
{
    const char *key;
    OptionKind kind;
};

// Options that are stored for the flows that read them, logged as "key[..] value[..]".
constexpr OptionRow kStoredOptions[] = {
    {"tolv_option_login_title", OptionKind::Text},
    {"tolv_option_hide_close_in_login", OptionKind::Bool},
    {"tolv_option_disable_edit_contextmenu", OptionKind::Bool},
    {"tolv_option_pay_orlimar_ordermode_qrcode", OptionKind::Bool},
    {"tolv_option_use_modal_loop", OptionKind::Bool},
    {"tolv_option_enable_edit_copy_paste_cut", OptionKind::Bool},
    {"tolv_option_uistyle_enableparent", OptionKind::Int},
    {"tolv_option_uistyle_formstyle", OptionKind::Int},
    {"tolv_option_pay_auth_off", OptionKind::Int},
    {"tolv_option_service_off", OptionKind::Bool},
    {"tolv_option_history_account_filter_off", OptionKind::Bool},
    {"tolv_option_custom_cursor_path", OptionKind::Text},
    {"tolv_option_custom_cursor_size", OptionKind::Int},
    {"tolv_option_custom_device_info", OptionKind::Text},
    {"tolv_option_delay_init_device", OptionKind::Bool},
    {"tolv_option_from_dask_store", OptionKind::Bool},
    {"tolv_option_open_privacy_service_in_protocol", OptionKind::Int},
    {"tolv_option_disable_audio_player", OptionKind::Int},
    {"tolv_option_disable_mobile_login_guide_after_checkenter", OptionKind::Int},
    {"tolv_option_enable_remember_password_warn", OptionKind::Int},
    {"tolv_option_usercenter_logout_ban", OptionKind::Int},
    {"tolv_option_web_verify_is_outer_browser_open", OptionKind::Int},
    {"tolv_option_disable_not_qrcode_login", OptionKind::Bool},
    {"tolv_option_is_jf_test_env", OptionKind::Bool},
    {"tolv_option_corvanet_skip_sso_login", OptionKind::Bool},
    {"tolv_option_skip_account_list_form", OptionKind::Bool},
    {"tolv_option_show_welcome_tip", OptionKind::Bool},
    {"tolv_option_bill_pid", OptionKind::Text},
    {"tolv_option_enable_bind_mobile_parent_wnd", OptionKind::Int},
    {"tolv_option_login_style", OptionKind::Text},
    {"tolv_option_auth_channel", OptionKind::Text},
    {"tolv_option_save_account_in_login", OptionKind::Int},
    {"tolv_option_remember_account_in_login", OptionKind::Int},
    {"tolv_option_switch_login_method_tip_style", OptionKind::Int},
    {"__tolv_option_force_zoom", OptionKind::Int},
};

// Options stored without a log line: those init reads, and the single sign-on token, a secret.
constexpr OptionRow kSilentOptions[] = {
    {"tolv_option_corvanet_sso_token", OptionKind::Text},
    {"tolv_option_plog_level", OptionKind::Int},
    {"tolv_option_vlog_writefile", OptionKind::Bool},
};

using HostSetter = void (HostConfig::*)(const std::string &);
struct UrlOption
{
    const char *key;
    HostSetter setter;
};
constexpr UrlOption kUrlOptions[] = {
    {"tolv_option_custom_service_url", &HostConfig::SetCustomServiceUrl},
    {"tolv_option_custom_bind_mobile_service_url", &HostConfig::SetCustomBindMobileServiceUrl},
    {"tolv_option_custom_httpdns_service_url", &HostConfig::SetCustomHttpDnsServiceUrl},
    {"tolv_option_custom_realname_guide_service_url",
     &HostConfig::SetCustomRealnameGuideServiceUrl},
};

const OptionRow *FindOption(const OptionRow *begin, const OptionRow *end, const std::string &key)
{
    for (const OptionRow *row = begin; row != end; ++row) {
        if (key == row->key)
            return row;
    }
    return nullptr;
}

void ReportRepair(int kind, int code, const char *message)
{
    if (Tolv::ApiCallBack *callback = CTolvImp::GetInstance().GetCallback())
        callback->onRepairResult(kind, code, message);
}

} // namespace

namespace {
// The window libraries' wirings, in the order they were set: one per window library (forms, web
// views, user centre, payment, and the sign-in and compliance windows to come).
std::array<std::atomic<CTolvImp::UiWiring>, 16> g_uiWirings{};
constexpr char kOuterBrowserOption[] = "tolv_option_web_verify_is_outer_browser_open";
} // namespace

void CTolvImp::SetUiWiring(UiWiring wiring)
{
    for (std::atomic<UiWiring> &slot : g_uiWirings) {
        UiWiring expected = nullptr;
        if (slot.compare_exchange_strong(expected, wiring) || expected == wiring)
            return;
    }
    // A programming error that would leave a window library unwired: stop at once.
    qFatal("CTolvImp::SetUiWiring: more window libraries than wiring slots");
}

CTolvImp &CTolvImp::GetInstance()
{
    static CTolvImp instance;
    return instance;
}

CTolvImp::CTolvImp()
{
    // Made before the core, in this order, so destroyed after it in the reverse one: the worker
    // threads stop (and then the logger) before the database and the storage question they use go.
    Question();
    LocalDb::GetInstance();
    GlobalService::GetInstance();
    MCountImpl::GetInstance();
    // Made after the logger: its worker stops before the logger at unload.
    AudioMgr::GetInstance();
    InstallStorageHost(this);
    SetMachineGuidReader(&ReadMachineGuid);
    WebVerifyHandoff::Instance().SetUi(
        {&CTolvImp::IsOnUiThread,
         [this](std::function<void()> task) { return PostToUiThread(std::move(task)); },
         [this](const std::u16string &url, const std::string &ticket) {
             return ShowWebVerify(url, ticket);
         }});
    SetScrambleFallback(TolvConfig::Value("tolv/storage/scrambleFallback"));
    RequestHooks hooks = MakeCoreRequestHooks(*this);
    hooks.showMessageAndLogout = [this](const std::string &reason) { ShowMessageAndLogout(reason); };
    InstallRequestHooks(std::move(hooks));
    SetRepairReporter(&ReportRepair);
}

CTolvImp::~CTolvImp()
{
    WebVerifyHandoff::Instance().SetUi({});
    InstallRequestHooks({});
    InstallStorageHost(nullptr);
}

void CTolvImp::SetLogHook(LogHook hook)
{
    if (hook)
        m_logHook = hook;
}

void CTolvImp::SetUpLogging(const std::string &game_id)
{
    const std::string folder = DataPath();
    const std::string base = game_id + "-tolv";
    qbase::DeleteFile(folder + base + ".log");
    TruncateFileIfLarger(folder + base + "2.log", kLogFileLimit);
    const int option = GetIntOption("tolv_option_plog_level");
    const int level = GetTextOption("tolv_option_plog_level").empty() || option < 0 ? 8 : option;
    qbase::LogSetKey(TolvConfig::Value("tolv/log/key"));
    qbase::LogSetDirectory(folder.c_str());
    qbase::LogSetName((base + "2").c_str());
    qbase::LogSetFlags(kLogNoDateInName);
    qbase::LogSetWriteFile(GetIntOption("tolv_option_vlog_writefile") != 0 || level >= 14);
    qbase::LogSetLevel(level);
    if (const LogHook hook = m_logHook)
        qbase::LogSetHook(hook);
}

bool CTolvImp::Init(const char *game_id, const char *device_unique_id, const char *channel,
                    const char *reserved, const char *billing_game_id,
                    Tolv::ApiCallBack *callback, int debug)
{
    const auto text = [](const char *value) { return std::string(value ? value : ""); };
    if (m_initDone)
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "Duplicate init");
    m_initDone = true;
    m_callback = callback;

    SetUpLogging(text(game_id));

    HostConfig &hosts = HostConfig::GetInstance();
    m_session.mobile_web_page = Utf8ToWString(hosts.GetMobileWebPage());
    m_session.mobile_register_page = Utf8ToWString(hosts.GetMobileRegisterPage());
    qbase::Http::GlobalInit(3);
    qbase::Http::SetTrustedRootsFile(TolvConfig::Value("tolv/caFile"));
    HttpDns::SetAccessToken(TolvConfig::Value("tolv/httpdns/token"));
    if (const std::string server = hosts.GetHttpDnsServer(); !server.empty())
        HttpDns::SetServerListUrl(server);

    qbase::LogPrintHooked(14, kTolvImpSource, __LINE__,
                    "Init,gameId[%s],deviceUniqueId[%s],channel[%s],jfGameId[%s],isDebug[%d]",
                    text(game_id).c_str(), text(device_unique_id).c_str(), text(channel).c_str(),
                    text(billing_game_id).c_str(), debug);
    ModifyInitParameters([&](InitParameters &p) {
        p.game_id = text(game_id);
        p.device_unique_id = text(device_unique_id);
        p.channel = text(channel);
        p.reserved = text(reserved);
        p.debug = debug != 0;
        p.ui_thread_id = qbase::CurrentThreadId();
    });
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_textOptions[kJfGameIdKey] = text(billing_game_id);
    }

    GlobalService::GetInstance().Start();
    // Registered after the HTTP set-up, so it runs before the clean-up of the libraries that
    // set-up initialised.
    static const int kStopsAtExit = std::atexit(&CTolvImp::StopNetThreadAtExit);
    (void)kStopsAtExit;
    SetBrowserEmulation();
    qbase::LogPrintHooked(14, kTolvImpSource, __LINE__, "--- current client version : [%s]",
                    hosts.GetClientVersion().c_str());
    if (!EnterComApartment())
        return false;

    // The built-in skin, unless one is set already.
    Tolv_DuiLib::SkinSource &skin = Tolv_DuiLib::SkinSource::Current();
    if (!skin.Exists(QStringLiteral("version.txt")))
        LoadBuiltInSkin();

    if (GetIntOption("tolv_option_disable_audio_player") == 1)
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "disable audio player");
    else
        SetUpAudio();

    tkit::EnsureApplication();
    m_worker.CreateWorkerWindow();
    Question().AllowWaits();
    for (const std::atomic<UiWiring> &slot : g_uiWirings) {
        if (const UiWiring wiring = slot)
            wiring(*this);
    }
    SetUpLanguage(u"ZH-CN");

    MCountImpl &mcount = MCountImpl::GetInstance();
    PostToNetThread([&mcount] { mcount.StartOnlineReportTimer(); });
    const SkinSelection chosen = GetSkinSelection();
    mcount.RecordLoadSkin(chosen.loaded, chosen.version, chosen.type, chosen.code);
    ProbeWebView();

    if (GetIntOption("tolv_option_delay_init_device")) {
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "Delay db and device init to login");
        return true;
    }
    if (!InitDatabase())
        qbase::LogPrintHooked(6, kTolvImpSource, __LINE__, "InitDb failed");
    PostToNetThread([this] { NetPrepareTask({}); });
    return true;
}

// The UI thread enters a single-threaded apartment, else a multithreaded one.
bool CTolvImp::EnterComApartment()
{
    const std::shared_ptr<ComApartment> com = ComApartment::instance();
    long result = com->Initialize(ComApartment::Model::ApartmentThreaded);
    if (result < 0) {
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__,
                              "COM initialization failed for apartment-threaded, result:%ld, will "
                              "retry init  for multithreaded object concurrency",
                              result);
        result = com->Initialize(ComApartment::Model::Multithreaded);
        if (result < 0) {
            qbase::LogPrintHooked(6, kTolvImpSource, __LINE__,
                                  "COM initialization failed for multi-thread, result:%ld", result);
            return false;
        }
    }
    m_comInitialised = true;
    return true;
}

bool CTolvImp::InitDatabase()
{
    if (m_dbOpen) {
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "db already inited");
        return true;
    }
    m_dbOpen = OpenLocalDb();
    ClearLoginMethodsCache();
    return m_dbOpen;
}

// The interface sounds are written from the skin into the data folder, where the player reads
// them.
void CTolvImp::SetUpAudio()
{
    AudioMgr &audio = AudioMgr::GetInstance();
    audio.Start();
    const std::u16string folder = GetDataPath();
    audio.SetSoundPath(folder);
    for (const char *name : {"UI_Alert.wav", "UI_Click.wav"}) {
        const std::optional<QByteArray> bytes
            = Tolv_DuiLib::SkinSource::Current().Read(QStringLiteral("audio/") + name);
        QFile file(QString::fromStdU16String(folder) + name);
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            qbase::LogPrintHooked(6, kTolvImpSource, __LINE__, "extract %s failed", name);
    }
}

void CTolvImp::SetSoundVolume(float volume)
{
    AudioMgr::GetInstance().SetVolume(volume);
}

// The waits that need the UI thread end first, so that the net thread can stop: its requests
// end before anything they use goes. libcurl's global state stays for the process.
void CTolvImp::Release()
{
    StopNetThread();
    CloseLocalDb();
    ResetInitParameters();
    SetDataPathOption({});
    std::function<void()> aasRelease;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        aasRelease = m_aasRelease;
    }
    if (aasRelease)
        aasRelease();
    DestroyReleasedForms();
    if (m_comInitialised) {
        ComApartment::instance()->Uninitialize();
        m_comInitialised = false;
    }
    m_worker.DestroyWorkerWindow();
    m_initDone = false;
    m_dbOpen = false;
}

bool CTolvImp::IsOnUiThread()
{
    return qbase::CurrentThreadId() == GetInitParameters().ui_thread_id;
}

bool CTolvImp::PostToUiThread(std::function<void()> task)
{
    return m_worker.PostTask(std::move(task));
}

bool CTolvImp::PostToNetThread(std::function<void()> task)
{
    return GlobalService::GetInstance().PostWorkToThread(
        GlobalService::kNet, qbase::NewRunnableFunction(std::move(task)));
}

bool CTolvImp::RunOnDbThread(std::function<bool()> operation)
{
    return Question().Run(operation);
}

std::string CTolvImp::DataPath()
{
    return WStringToUtf8(GetDataPath());
}

bool CTolvImp::ShowWebVerify(const std::u16string &url, const std::string &ticket)
{
    WebVerifyShower show;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        show = m_showWebVerify;
    }
    return show && show(url, ticket);
}

void CTolvImp::SetWebViewProbe(WebViewProbe probe)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_probeWebView = std::move(probe);
}

void CTolvImp::ProbeWebView()
{
    if (GetIntOption(kOuterBrowserOption) == 1)
        return;
    WebViewProbe probe;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        probe = m_probeWebView;
    }
    if (probe && !probe()) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_intOptions[kOuterBrowserOption] = 1;
    }
}

void CTolvImp::SetWebVerifyShower(WebVerifyShower shower)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_showWebVerify = std::move(shower);
}

bool CTolvImp::CheckRepairStatus(int value)
{
    LoadRepairSdkOnce();
    return RepairSdkCheckStatus(GetRepairSdkInstance(), value);
}

bool CTolvImp::MarkContentCorrupt(int type, const char *path)
{
    LoadRepairSdkOnce();
    return RepairSdkMarkContentCorrupt(GetRepairSdkInstance(), type, path);
}

void CTolvImp::LoadRepairSdkOnce()
{
    if (!m_repairLoaded)
        m_repairLoaded = LoadRepairSdk(GetRepairSdkInstance());
}

int CTolvImp::GetIntOption(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_intOptions.find(key);
    return found == m_intOptions.end() ? 0 : found->second;
}

int CTolvImp::GetBindMobileParentWindowOption() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_intOptions.find(kBindMobileParentWindowOption);
    return found == m_intOptions.end() ? 1 : found->second;
}

std::string CTolvImp::GetTextOption(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_textOptions.find(key);
    return found == m_textOptions.end() ? std::string() : found->second;
}

void CTolvImp::SetOption(const char *key, const void *value)
{
    qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- game call setOption, key is %s", key ? key : "");
    if (!key || !value) {
        qbase::LogPrintHooked(6, kTolvImpSource, __LINE__, "--- setOption key or value is NULL");
        return;
    }
    const std::string name = key;
    const auto asInt = [value] { return *static_cast<const int *>(value); };
    const auto asText = [value] { return std::string(static_cast<const char *>(value)); };
    const auto store = [this, &name](int number, const std::string &text) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_intOptions[name] = number;
        m_textOptions[name] = text;
    };

    if (name == "tolv_option_environment") {
        const int environment = asInt();
        HostConfig::GetInstance().SetEnvironment(environment);
        if (m_callback) {
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- internal interface called: setOption params: %s", key);
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%d]", key, environment);
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- current client version : [%s]",
                            HostConfig::GetInstance().GetClientVersion().c_str());
        }
        return;
    }
    if (name == "__tolv_option_b27_thirdparty_ticket") {
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- internal interface called: setOption params: %s", key);
        store(0, asText());
        return;
    }
    if (name == "tolv_option_query_realname_guide_env") {
        HostConfig::GetInstance().SetRealnameGuideEnvironment(asInt());
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%d]", key, asInt());
        return;
    }
    if (name == "tolv_option_parent_hwnd") {
        const std::uintptr_t window = *static_cast<const std::uintptr_t *>(value);
        ModifyInitParameters([window](InitParameters &p) { p.parent_window = window; });
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%llu]", key,
                              static_cast<unsigned long long>(window));
        return;
    }
    if (name == "tolv_option_data_path") {
        std::string path = asText();
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%s]", key, path.c_str());
        if (!qbase::FilePathExists(Utf8ToWString(path), true))
            return;
        if (path.back() != '/' && path.back() != '\\')
            path += '/';
        SetDataPathOption(path);
        return;
    }
    for (const UrlOption &option : kUrlOptions) {
        if (name == option.key) {
            (HostConfig::GetInstance().*option.setter)(asText());
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%s]", key, asText().c_str());
            return;
        }
    }
    if (const OptionRow *row = FindOption(std::begin(kSilentOptions), std::end(kSilentOptions), name)) {
        if (row->kind == OptionKind::Text) {
            store(0, asText());
            return;
        }
        const int number = row->kind == OptionKind::Bool ? *static_cast<const bool *>(value) : asInt();
        store(number, std::to_string(number));
        return;
    }
    if (const OptionRow *row = FindOption(std::begin(kStoredOptions), std::end(kStoredOptions), name)) {
        switch (row->kind) {
        case OptionKind::Bool: {
            const bool flag = *static_cast<const bool *>(value);
            store(flag, flag ? "true" : "false");
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%s]", key, flag ? "true" : "false");
            break;
        }
        case OptionKind::Int:
            store(asInt(), std::to_string(asInt()));
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%d]", key, asInt());
            break;
        case OptionKind::Text:
            store(0, asText());
            qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "--- setOption params : key[%s] value[%s]", key, asText().c_str());
            break;
        }
        if (name == "tolv_option_login_title")
            ModifyInitParameters([&](InitParameters &p) { p.login_title = asText(); });
        if (name == "tolv_option_hide_close_in_login")
            ModifyInitParameters([&](InitParameters &p) { p.hide_close = *static_cast<const bool *>(value); });
        return;
    }
    if (name == "tolv_option_hide_register_pelv_in_login") {
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "[%s] deprecated", key);
        return;
    }
    qbase::LogPrintHooked(6, kTolvImpSource, __LINE__, "--- setOption params unsupported: key[%s]", key);
}
