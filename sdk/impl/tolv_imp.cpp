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
    const int level = option < 0 ? 8 : option;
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

    // First: making the application also writes the web engine's environment, which nothing may
    // read at the same time, and the logger's and the library's threads read it.
    const bool windows = tkit::EnsureApplication();
    SetUpLogging(text(game_id));
    if (!windows)
        qbase::LogPrintHooked(6, kTolvImpSource, __LINE__,
                              "no display: init fails, only the members without a window work");

    HostConfig &hosts = HostConfig::GetInstance();
    m_session.mobile_web_page = Utf8ToWString(hosts.GetMobileWebPage());
    m_session.mobile_register_page = Utf8ToWString(hosts.GetMobileRegisterPage());
    qbase::Http::GlobalInit(3);
    qbase::Http::SetTrustedRootsFile(TolvConfig::Value("tolv/caFile"));
    HttpDns::SetAccessToken(TolvConfig::Value("tolv/httpdns/token"));
    HttpDns::SetDefaultLookupServer(TolvConfig::Value("tolv/httpdns/defaultServer"));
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
    m_options.Set(kJfGameIdKey, 0, text(billing_game_id));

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
    if (windows)
        ProbeWebView();
    else
        m_options.Set(kOuterBrowserOption, 1, "1");

    if (GetIntOption("tolv_option_delay_init_device")) {
        qbase::LogPrintHooked(8, kTolvImpSource, __LINE__, "Delay db and device init to login");
        return windows;
    }
    if (!InitDatabase())
        qbase::LogPrintHooked(6, kTolvImpSource, __LINE__, "InitDb failed");
    PostToNetThread([this] { NetPrepareTask({}); });
    return windows;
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
        // The player's own, as every file of the library: set before anything is written.
        if (!bytes || !file.open(QIODevice::WriteOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || file.write(*bytes) != bytes->size())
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
    m_caches.Forget(); // a later init may be another game's
    ResetInitParameters();
    ResetOptionsAtRelease();
    m_formStyle = 0; // the last window request's, as the parameters are
    m_enableParent = false;
    MCountImpl::GetInstance().RestartTransactionIds();
    if (Tolv::AAS::AASMgr *manager = m_aasManager)
        manager->Release();
    // Before the windows go: the user centre may have started the verification.
    if (m_compliance.releaseFaceDetect)
        m_compliance.releaseFaceDetect();
    DestroyReleasedForms();
    // A window of the released session (the real-name forms live on) is no later init's form.
    m_currentForm = nullptr;
    m_confirmSession = std::make_shared<const int>(0);
    // After every user of the database is gone, on the thread that runs its tasks.
    GlobalService::GetInstance().RunAndWait(GlobalService::kDb, [] { return CloseLocalDb(); });
    if (m_comInitialised) {
        ComApartment::instance()->Uninitialize();
        m_comInitialised = false;
    }
    m_worker.DestroyWorkerWindow();
    HttpDns::Reset(); // a later init starts from its own configuration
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
    if (probe && !probe())
        m_options.Set(kOuterBrowserOption, 1, "1");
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
