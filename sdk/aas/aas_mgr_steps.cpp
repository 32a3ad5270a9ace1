// Check-enter, the forced real-name query and the two branches of a user update. Worker.
#include "aas_mgr_imp.h"

#include "aas_mgr_log.h"
#include "aas_request.h"
#include "text_convert.h"

namespace Tolv {
namespace AAS {

namespace {

constexpr char16_t kNetworkText[] = u"网络不给力，请检查网络状态后重试";
constexpr char16_t kUnregisteredNotice[] =
    u"【防沉迷】亲爱的玩家，根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》《关于进一步严格管理 "
    u"切实防止未成年人沉迷网络游戏的通知》，未实名账号不可体验游戏，请完成实名登记。";
constexpr char16_t kMinorsNotice[] =
    u"【防沉迷】亲爱的玩家，根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》《关于进一步严格管理 "
    u"切实防止未成年人沉迷网络游戏的通知》，当前防沉迷系统保护已生效，未成年用户不可体验游戏。";

} // namespace

// A stored uid of "0" matches any user. Both callers rule out an empty `uid` first.
bool AASMgrImp::UidMatches(const std::string &uid) const
{
    const std::string stored = AASContext::GetInstance().Get().uid;
    return stored == "0" || stored == uid;
}

void AASMgrImp::DoCheckEnterWithSn(std::string clientLoginSn, std::string uid,
                                   std::string username, int aid, std::string loginChannel)
{
    AasLog("[aas] CheckEnter:\nuid:%s&clientLoginSn:%s&loginchannel:%s", uid.c_str(),
           clientLoginSn.c_str(), loginChannel.c_str());
    // Stored before the request because QueryAasAfterRealnameForCheckenter reads these values back
    // to repeat the check.
    AASContext::GetInstance().Update([&](AASContextValues &values) {
        values.clientLoginSn = clientLoginSn;
        values.uid = uid;
        values.username = username;
        values.aid = aid;
        // An empty channel keeps the stored one, yet the request below is still sent with the
        // empty argument.
        if (!loginChannel.empty())
            values.loginChannel = loginChannel;
    });
    AASCheckEnterResponse reply;
    RequestCheckEnter(clientLoginSn, uid, aid, loginChannel, reply);
    const auto alert = [this](std::u16string text, int code) {
        PostToUi([this, text, code] { ShowAlertFormForCheckEnter(text, code); });
    };
    // No OnCheckEnterDone is made on this path; the outcome is left to the alert, which gets code
    // 3.
    if (reply.result != 0) {
        alert(kNetworkText, 3);
        return;
    }
    AASCallback *callback = Callback();
    if (reply.code == 200) {
        if (callback)
            callback->OnCheckEnterDone(true, 0);
        return;
    }
    AasLog("[aas] enter [%d][%d]", reply.code, reply.subcode);
    // compare copes with an `rm` shorter than two characters: it is simply unequal, and the reply
    // falls to the plain 405 branch.
    if (reply.code == 405 && reply.rm.compare(0, 2, "00") == 0) {
        // Set before the callback, so that whatever the callback starts already finds it.
        m_checkEnterRealnamePending = true;
        const std::string text = reply.msg.empty() ? WStringToUtf8(kUnregisteredNotice) : reply.msg;
        // The pointer is valid only during the call, since `text` is local to this block.
        if (callback)
            callback->OnRealnameGuide(0, 1, text.c_str());
    } else if (reply.code == 405) {
        AasLog("[aas] DoCheckEnterWithSn 405 PostUiWork");
        const std::u16string text = reply.msg.empty() ? std::u16string(kMinorsNotice)
                                                      : Utf8ToWString(reply.msg);
        PostToUi([this, text] {
            AasLog("[aas] 405 msg=%s", WStringToUtf8(text).c_str());
            ShowAlertFormForCheckEnter(text, 0);
        });
    } else {
        alert(kNetworkText, 3);
    }
}

// Asks whether the user must register a real name and, if so, can hold back the enter report. A
// failed request forces nothing: no hold is set and no guide is shown.
void AASMgrImp::QueryRealnameStep(std::string uid, int hold)
{
    if (!RoleStepsAllowed()) {
        AasLog("[aas] unrealname but aas turn off");
        return;
    }
    if (m_unrealnameGuide == 0)
        return;
    AASRealnameResponse reply;
    RequestIsNeedRealname(uid, reply);
    if (reply.result != 0) {
        AasLog("[aas] default unforeced account guide");
        return;
    }
    const std::string text = reply.msg.empty() ? AASContext::GetInstance().Get().ruleText : reply.msg;
    if (reply.force_realname) {
        // Set before the guide is requested, and set even without a callback. While it is true,
        // UploadNextEvent stops at an enter report; RoleBranch releases it.
        m_holdEnterForRealname = hold != 0;
        if (AASCallback *callback = Callback())
            callback->OnRealnameGuide(1, 1, text.c_str());
    }
}

// Ends a real-name guide for an entered role: first the new state is queried, then a held enter
// report is let go.
void AASMgrImp::RoleBranch(std::string uid, bool registered, int needAas)
{
    if (!RoleStepsAllowed()) {
        AasLog("[aas] AccountGuide:: aas not inited");
        return;
    }
    if (registered && !uid.empty() && UidMatches(uid)) {
        AasLog("[aas] OnUerinfoUpdated [%d]", needAas);
        // While the enter report is held, the service has not seen the entry yet, so there is
        // nothing to quit and enter again; `resume` is then false and the release below is enough.
        QueryAfterRealname(uid, !m_holdEnterForRealname, needAas);
        m_isRealname = true;
    }
    // The exchange tests and clears the hold in one step. This runs even if the user did not
    // register or the uid differs, otherwise the queue would stay blocked.
    if (m_holdEnterForRealname.exchange(false))
        UploadNextEvent();
}

void AASMgrImp::QueryAfterRealname(std::string uid, bool resume, int needAas)
{
    AASQueryResponse reply;
    RequestClientQueryAas(uid, reply);
    if (reply.result != 0)
        return;
    // Another code is only logged; aas_guide is still followed below.
    if (reply.code != 200) {
        AasLog("[aas] query [%d][%d]", reply.code, reply.subcode);
    } else if (reply.subcode == 4) {
        StopTiming();
        return;
    }
    switch (reply.aas_guide) {
    case 1:
        DoRoleQuit(8);
        break;
    case 0:
    case 2:
        if (resume) {
            // The quit comes first because its report is built from the context of the role that
            // is still entered. If no role is entered, DoRoleQuit does nothing and the entry still
            // follows.
            DoRoleQuit(8);
            const AASContextValues context = AASContext::GetInstance().Get();
            DoRoleEnter(context.clientLoginSn, context.uid, context.username, context.aid, true,
                        needAas != 0, context.roleId, context.hostId, false, std::string());
        }
        break;
    case 3:
        if (AASCallback *callback = Callback())
            callback->OnForceLogout();
        break;
    default:
        break;
    }
}

void AASMgrImp::QueryAasAfterRealnameForCheckenter(std::string uid, bool registered)
{
    AasLog("[aas] OnUerinfoUpdatedForCheckEnter");
    AASCallback *callback = Callback();
    if (!registered || uid.empty() || !UidMatches(uid)) {
        if (callback)
            callback->OnCheckEnterDone(false, 2);
        return;
    }
    AasLog("[aas] QueryAasAfterRealnameForCheckenter");
    AASQueryResponse reply;
    RequestClientQueryAas(uid, reply);
    if (reply.result == 0 && reply.code == 200) {
        // An age_range of 4 finishes the check at once, 2 repeats it with the stored login, and 5
        // ends it with code 1.
        if (reply.subcode == 4 || reply.age_range == 4) {
            if (callback)
                callback->OnCheckEnterDone(true, 0);
        } else if (reply.age_range < 4) {
            const AASContextValues context = AASContext::GetInstance().Get();
            DoCheckEnterWithSn(context.clientLoginSn, uid, context.username, context.aid,
                               context.loginChannel);
        } else if (callback) {
            callback->OnCheckEnterDone(false, 1);
        }
        return;
    }
    if (reply.result == 0)
        AasLog("[aas] query [%d][%d]", reply.code, reply.subcode);
    if (callback)
        callback->OnCheckEnterDone(false, 1);
}

} // namespace AAS
} // namespace Tolv
