// Web API replies: the reply text through the one JSON parser, then every typed reply's reader.
// A reader must never throw past parseResp; a record that was read writes out to JSON that reads
// back to the same record.
#include "FuzzSupport.h"

#include "ConfigResp.h"
#include "DistributionResp.h"
#include "JsonFields.h"
#include "LibraryResp.h"
#include "MessageResp.h"
#include "ReplyParsing.h"
#include "SocialResp.h"
#include "StartupResp.h"
#include "StoreResp.h"
#include "TitleFileResp.h"
#include "UserResp.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Records with a writer (to_json found beside them), and lists of such records.
template<class T, class = void>
struct HasWriter : std::false_type
{
};
// Chosen when an unqualified to_json call for T compiles; otherwise substitution fails quietly and
// the primary template's false stands. The call sits inside decltype, so it is checked but never
// run.
template<class T>
struct HasWriter<
    T, std::void_t<decltype(to_json(std::declval<nlohmann::json &>(), std::declval<const T &>()))>>
    : std::true_type
{
};
// A list counts as writable when its element type does, and nested lists unwrap one level at a
// time.
template<class T>
struct HasWriter<std::vector<T>> : HasWriter<T>
{
};

// Deduction also succeeds for a pointer to a class derived from DataResp<Data>, so reply types
// that inherit it are recognised. Neither overload needs a body, since the only use is inside
// decltype.
template<class Data>
std::true_type isDataResp(const DataResp<Data> *);
std::false_type isDataResp(...);

// Compares the two JSON forms, so Data needs no equality operator. The baseline is the record
// already read, not the server's text: a reply field the reader drops is no mismatch, and a member
// the writer leaves out goes unchecked.
template<class Data>
void checkRoundTrip(const Data &data)
{
    if constexpr (HasWriter<Data>::value) {
        nlohmann::json written;
        jsonfields::store(written, data);
        // Value-initialised, so plain members that the reader leaves alone do not hold
        // indeterminate values that could differ between runs.
        Data again{};
        jsonfields::convert(written, again);
        nlohmann::json rewritten;
        jsonfields::store(rewritten, again);
        if (written != rewritten) {
            std::fprintf(stderr, "record does not read back:\n%s\n%s\n", written.dump().c_str(),
                         rewritten.dump().c_str());
            std::abort();
        }
    }
}

template<class Resp>
void feed(const nlohmann::json &document)
{
    Resp resp;
    resp.parseResp(document);
    // The test must be `if constexpr`: for other reply types the branch is discarded, so they
    // compile without a `data` member.
    if constexpr (decltype(isDataResp(std::declval<Resp *>()))::value)
        checkRoundTrip(resp.data);
}

// The comma fold runs the types left to right, each on a fresh object and the same unmodified
// document.
template<class... Resps>
void feedAll(const nlohmann::json &document)
{
    (feed<Resps>(document), ...);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::isolate();
    fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Bit 0 of the first byte is the parser's flag and the rest is the text: input `1{}` starts
    // with 0x31, so the flag is true and the text is `{}`.
    const bool comments = data[0] & 1;
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    nlohmann::json document;
    // Only the parse is guarded. An exception from the dump or a reader below escapes and ends the
    // run as a finding.
    try {
        document = replyparsing::parse(text, comments);
    } catch (const nlohmann::json::exception &) {
        return 0;
    }
    // The reply as a writer would log or keep it.
    (void)document.dump();
    // A reply type is exercised only if it is listed here.
    feedAll<ResponseBase, GetAppInitConfgisResp, ServerInfoResp, NetworkProbConfigResp,
            GetDiscussionSectionsResp, DNSFromNSToolResp, BehaviorConfigResp, PostBehaviorResp,
            SyncFilePicker2ServerResp, PostFilePickerResp, AppDlcsResp, GameDownloadInfoResp,
            GameLastBuildResp, GameUpdateResp, CheckUpgradeResp, ReportResp, AppActivityNewsResp,
            AppDownloadCheckResp, AppGroupResp, AppPlatformCheckResp, DownloadLimitResp,
            GameOwnershipExResp, GameRelateCheckResp, HiddenGamesResp, InstalledGameResp,
            InstalledGamesBriefResp, RegLimitStatusResp, SpecificGameResp, SearchTopNResp,
            RiriVucRedPointResp, NotificationListResp, NotificationStausResp,
            NotificationMarkReadResp, PushRules, RuleMarkProcessedResp, FriendRequestCountResp,
            FriendRequestListResp, FriendListResp, FriendListUserSearchResp, FriendResp,
            FriendStatusListResp, UserGameAccountResp, UserGameAccountListsResp, SettingSocialResp,
            StickTopResp, UserRemarkNameEditResp, AppStartupResp, AppTickResp, StartupCheckResp,
            StartupTipResp, GameOwnershipResp, GameGoodsFreeGainResp, GetExchangeCodeResp,
            GameGoodsFreeTrialResp, OrderResp, GPUConfigResp, GreyControlResp, PatchInfoResp,
            LoginResp, GetUserInfoResp, GetLoginStateResp, GetWsTokenResp, ThirdPartyAccoutResp,
            ThirdPartyAccounTicketResp, GetUserAgeInfoResp, StudentVerifyResp, TokenResp,
            FeedbackTokenResp, GetVarskEncryptData, QrcodeLoginResp, QrcodeCodeResp>(document);
    return 0;
}
