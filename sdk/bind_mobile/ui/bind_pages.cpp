#include "bind_pages.h"

#include "bind_country_list.h"
#include "bind_form.h"
#include "bind_numbers.h"
#include "container.h"
#include "controls.h"
#include "paint_manager.h"
#include "qlog.h"

using namespace Tolv_DuiLib;

namespace {

constexpr const char kPagesSource[] = "bind_pages";
constexpr const char kSwitchOn[] = "img/bind_mobile/icon_switch_on.png";
constexpr const char kSwitchOff[] = "img/bind_mobile/icon_switch_off.png";

std::string Utf8(const CControlUI *control)
{
    return control->GetText().toStdString();
}

} // namespace

// --- BindPage

bool BindPage::Init(BindForm *form, CControlUI *box)
{
    m_form = form;
    m_box = box;
    if (!box) {
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "ctrl missed [page]");
        return false;
    }
    return FindControls();
}

CControlUI *BindPage::FindControl(const char *name) const
{
    CControlUI *control
        = m_form->GetPaintManager().FindSubControlByName(m_box, QString::fromLatin1(name));
    if (!control)
        qbase::LogPrintHooked(6, kPagesSource, __LINE__, "ctrl missed [%s]", name);
    return control;
}

void BindPage::Record(const char *button) const
{
    m_form->RecordClick(button);
}

bool BindPage::IsSender(const TNotifyUI &msg, const char *name)
{
    return msg.pSender && msg.pSender->GetName() == QLatin1String(name);
}

// --- SmsCountdown

void SmsCountdown::Attach(CControlUI *timerOwner, CTabLayoutUI *tab, CControlUI *label)
{
    m_timerOwner = timerOwner;
    m_tab = tab;
    m_label = label;
    // A tab layout built inside a hidden page starts with no item shown.
    m_tab->SelectItem(0);
}

void SmsCountdown::Start()
{
    if (!m_timerOwner->GetManager()->SetTimer(m_timerOwner, kTimerId, 1000))
        return;
    m_tab->SelectItem(1);
    m_counter = 60;
    m_label->SetText(QStringLiteral("%1s").arg(m_counter));
}

bool SmsCountdown::OnTimer(const TNotifyUI &msg)
{
    if (msg.wParam != kTimerId || msg.pSender != m_timerOwner)
        return false;
    --m_counter;
    m_label->SetText(QStringLiteral("%1s").arg(m_counter));
    if (m_counter <= 0) {
        m_timerOwner->GetManager()->KillTimer(m_timerOwner, kTimerId);
        m_tab->SelectItem(0);
    }
    return true;
}

// --- CPageRetry

const NotifyRow CPageRetry::kRows[]
    = {NotifyRowOf<CPageRetry>("click", "", &CPageRetry::OnClick), kNotifyEndRow};
const NotifyTable CPageRetry::kNotifyTable{&CNotifyPump::kNotifyTable, CPageRetry::kRows};

bool CPageRetry::FindControls()
{
    m_text = Find("retrytext");
    return m_text && Find("retrybtn");
}

void CPageRetry::SetMessage(const QString &text)
{
    m_text->SetText(text);
}

void CPageRetry::OnClick(TNotifyUI &msg)
{
    if (!IsSender(msg, "retrybtn"))
        return;
    Record("retry");
    m_form->LoadStatus();
}

// --- CPageStatus

const NotifyRow CPageStatus::kRows[]
    = {NotifyRowOf<CPageStatus>("click", "", &CPageStatus::OnClick), kNotifyEndRow};
const NotifyTable CPageStatus::kNotifyTable{&CNotifyPump::kNotifyTable, CPageStatus::kRows};

bool CPageStatus::FindControls()
{
    m_number = Find("boundmobilelabel");
    m_changeTab = Find<CTabLayoutUI>("changemobiletab");
    m_switchBox = Find("changerelatedstatusbox");
    m_switch = Find("changerelatedstatusbtn");
    return m_number && m_changeTab && m_switchBox && m_switch && Find("changeboundmobilebtn");
}

void CPageStatus::Show(const QString &number, bool showSwitch, bool fromUserCenter, bool switchOn)
{
    m_number->SetText(number);
    m_switchBox->SetVisible(showSwitch);
    m_changeTab->SelectItem(fromUserCenter ? 1 : 0);
    SetSwitch(switchOn);
}

void CPageStatus::SetSwitch(bool on)
{
    m_switchOn = on;
    if (auto *button = dynamic_cast<CButtonUI *>(m_switch))
        button->SetNormalImage(QString::fromLatin1(on ? kSwitchOn : kSwitchOff));
}

void CPageStatus::OnClick(TNotifyUI &msg)
{
    if (IsSender(msg, "changeboundmobilebtn")) {
        Record("change");
        m_form->ChangeNumber(true);
    } else if (IsSender(msg, "changerelatedstatusbtn")) {
        Record(m_switchOn ? "switch_off" : "switch_on");
        m_form->SwitchLogin();
    }
}

// --- CPageStatusNoUpdate

bool CPageStatusNoUpdate::FindControls()
{
    m_number = Find("statusnoupdatemobilelabel");
    return m_number != nullptr;
}

void CPageStatusNoUpdate::SetNumber(const QString &number)
{
    m_number->SetText(number);
}

// --- CPageTwoBtnWithFixedNum

const NotifyRow CPageTwoBtnWithFixedNum::kRows[]
    = {NotifyRowOf<CPageTwoBtnWithFixedNum>("click", "", &CPageTwoBtnWithFixedNum::OnClick),
       kNotifyEndRow};
const NotifyTable CPageTwoBtnWithFixedNum::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                        CPageTwoBtnWithFixedNum::kRows};

bool CPageTwoBtnWithFixedNum::FindControls()
{
    m_mobileText = Find("mobiletext");
    m_descText = Find("desctext");
    return m_mobileText && m_descText && Find("leftbtn") && Find("rightbtn");
}

void CPageTwoBtnWithFixedNum::Set(const QString &mobileText, const QString &descText,
                                  std::function<void()> left, std::function<void()> right)
{
    m_mobileText->SetText(mobileText);
    m_descText->SetText(descText);
    m_left = std::move(left);
    m_right = std::move(right);
}

void CPageTwoBtnWithFixedNum::OnClick(TNotifyUI &msg)
{
    if (IsSender(msg, "leftbtn")) {
        Record("change");
        if (m_left)
            m_left();
    } else if (IsSender(msg, "rightbtn")) {
        Record("bind_used");
        if (m_right)
            m_right();
    }
}

// --- CPageSmsWithFixedNum and CPageSmsWithFixedNumNext

const NotifyRow CPageSmsWithFixedNum::kRows[] = {
    NotifyRowOf<CPageSmsWithFixedNum>("click", "", &CPageSmsWithFixedNum::OnClick),
    NotifyRowOf<CPageSmsWithFixedNum>("editwndinit", "", &CPageSmsWithFixedNum::OnEditInit),
    NotifyRowOf<CPageSmsWithFixedNum>("timer", "", &CPageSmsWithFixedNum::OnTimer), kNotifyEndRow};
const NotifyTable CPageSmsWithFixedNum::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                     CPageSmsWithFixedNum::kRows};

bool CPageSmsWithFixedNum::FindControls()
{
    m_numberLabel = Find("fixedmobilelabel");
    m_codeEdit = Find("fixedmobileedit");
    auto *tab = Find<CTabLayoutUI>("sendsmstab");
    CControlUI *label = Find("sendsmslabel");
    if (!m_numberLabel || !m_codeEdit || !tab || !label || !Find("sendsmsbtn") || !Find("bindbtn"))
        return false;
    m_countdown.Attach(tab, tab, label);
    return true;
}

void CPageSmsWithFixedNum::Set(const QString &numberText,
                               std::function<void(std::function<void()>)> send,
                               std::function<void(const std::string &)> submit)
{
    m_numberLabel->SetText(numberText);
    m_send = std::move(send);
    m_submit = std::move(submit);
}

void CPageSmsWithFixedNum::OnClick(TNotifyUI &msg)
{
    if (IsSender(msg, "sendsmsbtn")) {
        Record("get_sms");
        if (m_send)
            m_send([this] { m_countdown.Start(); });
    } else if (IsSender(msg, "bindbtn")) {
        Record(SubmitClickName());
        if (m_submit)
            m_submit(Utf8(m_codeEdit));
    }
}

void CPageSmsWithFixedNum::OnEditInit(TNotifyUI &msg)
{
    if (IsSender(msg, "fixedmobileedit"))
        Record("sms");
}

void CPageSmsWithFixedNum::OnTimer(TNotifyUI &msg)
{
    m_countdown.OnTimer(msg);
}

const NotifyRow CPageSmsWithFixedNumNext::kRows[]
    = {NotifyRowOf<CPageSmsWithFixedNumNext>("click", "mobileinvalidbtn",
                                             &CPageSmsWithFixedNumNext::OnInvalid),
       kNotifyEndRow};
const NotifyTable CPageSmsWithFixedNumNext::kNotifyTable{&CPageSmsWithFixedNum::kNotifyTable,
                                                         CPageSmsWithFixedNumNext::kRows};

bool CPageSmsWithFixedNumNext::FindControls()
{
    m_invalid = Find("mobileinvalidbtn");
    return CPageSmsWithFixedNum::FindControls() && m_invalid;
}

void CPageSmsWithFixedNumNext::ShowInvalidButton(bool show)
{
    m_invalid->SetVisible(show);
}

void CPageSmsWithFixedNumNext::OnInvalid(TNotifyUI &)
{
    Record("deactivate");
    m_form->StartFaceVerify("unbind_mobile");
}

// --- CPageBindToSms and CPageLoginUpdate

const NotifyRow CPageBindToSms::kRows[]
    = {NotifyRowOf<CPageBindToSms>("click", "", &CPageBindToSms::OnClick),
       NotifyRowOf<CPageBindToSms>("textchanged", "", &CPageBindToSms::OnTextChanged),
       NotifyRowOf<CPageBindToSms>("editwndinit", "", &CPageBindToSms::OnEditInit),
       NotifyRowOf<CPageBindToSms>("timer", "", &CPageBindToSms::OnTimer), kNotifyEndRow};
const NotifyTable CPageBindToSms::kNotifyTable{&CNotifyPump::kNotifyTable, CPageBindToSms::kRows};

bool CPageBindToSms::FindControls()
{
    m_numberTab = Find<CTabLayoutUI>("mobilenumtab");
    m_countryButton = Find("countrycodebtn");
    m_numberEdit = Find("mobilenumedit");
    m_deleteButton = Find("deletenumbtn");
    m_selectedCode = Find("ctcodeselectedlabel");
    m_selectedName = Find("ctnameselectedlabel");
    m_codeEdit = Find("getsmsedit");
    m_list = Find<BindMobileUI::CPopupListUI>("country_code_list");
    auto *codeTab = Find<CTabLayoutUI>("getsmstab");
    CControlUI *label = Find("getsmscountdownlabel");
    if (!m_numberTab || !m_countryButton || !m_numberEdit || !m_deleteButton || !m_selectedCode
        || !m_selectedName || !m_codeEdit || !m_list || !codeTab || !label || !Find("getsmsbtn")
        || !Find("bindtosmsbtn"))
        return false;
    m_countdown.Attach(label, codeTab, label);
    m_numberTab->SelectItem(0);
    m_list->SetCallbacks([this] { OnListHidden(); },
                         [this](const QString &code) { OnCountrySelected(code); });
    return true;
}

void CPageBindToSms::SetCountries(const Tolv::Model::CountryCodeList &countries, bool oversea)
{
    m_countries = countries;
    m_oversea = oversea;
    if (!oversea) {
        if (auto *button = dynamic_cast<CButtonUI *>(m_countryButton)) {
            button->SetNormalImage(QString());
            button->SetPushedImage(QString());
        }
        return;
    }
    m_list->RemoveAll();
    for (const auto &[code, name] : countries) {
        const QString value = QString::fromStdString(code);
        m_list->AddItem({value, QLatin1Char('+') + value, QString::fromStdString(name)});
    }
}

std::string CPageBindToSms::WireNumber() const
{
    return BindNumbers::WireNumber(m_countryButton->GetText(), m_numberEdit->GetText());
}

void CPageBindToSms::OnClick(TNotifyUI &msg)
{
    if (IsSender(msg, "countrycodebtn")) {
        if (m_list->IsVisible()) {
            m_list->Hide();
            return;
        }
        Record("country");
        if (m_oversea) {
            m_list->SetVisible(true);
            m_numberTab->SelectItem(1);
        }
    } else if (IsSender(msg, "deletenumbtn")) {
        m_numberEdit->SetText(QString());
        m_deleteButton->SetVisible(false);
    } else if (IsSender(msg, "getsmsbtn")) {
        Record("get_sms");
        m_form->SendSms(1, 1, WireNumber(), [this] { m_countdown.Start(); });
    } else if (IsSender(msg, "bindtosmsbtn")) {
        Record("bind_mobile");
        const std::string wire = WireNumber();
        // The code goes as UTF-8, as from every other page.
        const std::string code = Utf8(m_codeEdit);
        ConfirmBind(wire, [form = m_form, wire, code] { form->SubmitBind(wire, code); });
    }
}

void CPageBindToSms::ConfirmBind(const std::string &wire, std::function<void()> confirmed)
{
    m_form->ConfirmRoleChange(wire, std::move(confirmed));
}

void CPageBindToSms::OnTextChanged(TNotifyUI &msg)
{
    if (IsSender(msg, "mobilenumedit"))
        m_deleteButton->SetVisible(!m_numberEdit->GetText().isEmpty());
}

void CPageBindToSms::OnEditInit(TNotifyUI &msg)
{
    if (IsSender(msg, "mobilenumedit"))
        Record("number");
    else if (IsSender(msg, "getsmsedit"))
        Record("sms");
}

void CPageBindToSms::OnTimer(TNotifyUI &msg)
{
    m_countdown.OnTimer(msg);
}

void CPageBindToSms::OnCountrySelected(const QString &code)
{
    const std::string value = code.toStdString();
    for (const auto &[countryCode, name] : m_countries) {
        if (countryCode != value)
            continue;
        Record("change_country");
        m_countryButton->SetText(QLatin1Char('+') + code);
        m_selectedCode->SetText(QLatin1Char('+') + code);
        m_selectedName->SetText(QString::fromStdString(name));
        return;
    }
}

void CPageBindToSms::OnListHidden()
{
    if (!m_oversea)
        return;
    m_list->SetVisible(false);
    m_numberTab->SelectItem(0);
}

void CPageBindToSms::CheckOutsideClick(const QPoint &point)
{
    if (m_list->IsVisible() && !m_list->GetPos().contains(point)
        && !m_countryButton->GetPos().contains(point))
        m_list->Hide();
}

const NotifyRow CPageLoginUpdate::kRows[]
    = {NotifyRowOf<CPageLoginUpdate>("click", "skipbtn", &CPageLoginUpdate::OnSkip), kNotifyEndRow};
const NotifyTable CPageLoginUpdate::kNotifyTable{&CPageBindToSms::kNotifyTable,
                                                 CPageLoginUpdate::kRows};

bool CPageLoginUpdate::FindControls()
{
    m_skip = Find("skipbtn");
    m_guideText = Find("mobileguidetext");
    return CPageBindToSms::FindControls() && m_skip && m_guideText;
}

void CPageLoginUpdate::Prepare(int guideType, int skipDelay, const std::string &guideText)
{
    m_skip->SetVisible(false);
    if (guideType == 2) {
        if (skipDelay < 1)
            m_skip->SetVisible(true);
        else
            m_skip->GetManager()->SetTimer(m_skip, kSkipTimerId, skipDelay * 1000);
    }
    if (!guideText.empty())
        m_guideText->SetText(QString::fromStdString(guideText));
}

void CPageLoginUpdate::OnTimer(TNotifyUI &msg)
{
    if (msg.wParam == kSkipTimerId && msg.pSender == m_skip) {
        m_skip->SetVisible(true);
        m_skip->GetManager()->KillTimer(m_skip, kSkipTimerId);
        return;
    }
    CPageBindToSms::OnTimer(msg);
}

void CPageLoginUpdate::OnSkip(TNotifyUI &)
{
    Record("skip");
    m_form->CloseWindow(1);
}

// --- CPageVerifyBoundMobile

const NotifyRow CPageVerifyBoundMobile::kRows[]
    = {NotifyRowOf<CPageVerifyBoundMobile>("click", "", &CPageVerifyBoundMobile::OnClick),
       NotifyRowOf<CPageVerifyBoundMobile>("editwndinit", "", &CPageVerifyBoundMobile::OnEditInit),
       kNotifyEndRow};
const NotifyTable CPageVerifyBoundMobile::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                       CPageVerifyBoundMobile::kRows};

bool CPageVerifyBoundMobile::FindControls()
{
    m_mobileText = Find("mobiletext");
    m_countryLabel = Find("ctcodelabel");
    m_edit = Find("mobileedit");
    return m_mobileText && m_countryLabel && m_edit && Find("nextbtn");
}

void CPageVerifyBoundMobile::Set(const QString &mobileText, const QString &countryPart,
                                 std::function<void(const std::string &)> next)
{
    m_mobileText->SetText(mobileText);
    m_countryLabel->SetText(countryPart);
    m_countryLabel->SetVisible(!countryPart.isEmpty());
    m_next = std::move(next);
}

void CPageVerifyBoundMobile::OnClick(TNotifyUI &msg)
{
    if (!IsSender(msg, "nextbtn"))
        return;
    Record("next");
    if (!m_next)
        return;
    const QString code
        = m_countryLabel->IsVisible() ? m_countryLabel->GetText() : QStringLiteral("+86");
    m_next(BindNumbers::WireNumber(code, m_edit->GetText()));
}

void CPageVerifyBoundMobile::OnEditInit(TNotifyUI &msg)
{
    if (IsSender(msg, "mobileedit"))
        Record("input_full_number");
}

// --- CPageUpdateBoundGames and its two variants

const NotifyRow CPageUpdateBoundGames::kRows[]
    = {NotifyRowOf<CPageUpdateBoundGames>("click", "", &CPageUpdateBoundGames::OnClick),
       kNotifyEndRow};
const NotifyTable CPageUpdateBoundGames::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                      CPageUpdateBoundGames::kRows};

bool CPageUpdateBoundGames::FindControls()
{
    m_text = Find("textlabel");
    return m_text && Find("noupdatebtn") && Find("doupdatebtn");
}

void CPageUpdateBoundGames::SetText(const QString &text)
{
    m_text->SetText(text);
}

void CPageUpdateBoundGames::OnClick(TNotifyUI &msg)
{
    if (IsSender(msg, "noupdatebtn")) {
        Record("cancel");
        m_form->ShowDonePage();
    } else if (IsSender(msg, "doupdatebtn")) {
        Record("update");
        Update();
    }
}

void CPageUpdateBoundGames::Update()
{
    m_form->UpdateBoundGames(std::string(), std::string());
}

const NotifyRow CPageUpdateBoundGamesVerify::kRows[]
    = {NotifyRowOf<CPageUpdateBoundGamesVerify>("editwndinit", "mobileedit",
                                                &CPageUpdateBoundGamesVerify::OnEditInit),
       kNotifyEndRow};
const NotifyTable CPageUpdateBoundGamesVerify::kNotifyTable{&CPageUpdateBoundGames::kNotifyTable,
                                                            CPageUpdateBoundGamesVerify::kRows};

bool CPageUpdateBoundGamesVerify::FindControls()
{
    m_countryLabel = Find("ctcodelabel");
    m_edit = Find("mobileedit");
    return CPageUpdateBoundGames::FindControls() && m_countryLabel && m_edit;
}

void CPageUpdateBoundGamesVerify::SetCountryPart(const QString &countryPart)
{
    m_countryLabel->SetText(countryPart);
    m_countryLabel->SetVisible(!countryPart.isEmpty());
}

void CPageUpdateBoundGamesVerify::Update()
{
    const QString code
        = m_countryLabel->IsVisible() ? m_countryLabel->GetText() : QStringLiteral("+86");
    m_form->UpdateBoundGames(BindNumbers::WireNumber(code, m_edit->GetText()), std::string());
}

void CPageUpdateBoundGamesVerify::OnEditInit(TNotifyUI &)
{
    Record("input_old_number");
}

const NotifyRow CPageUpdateBoundGamesVerifySms::kRows[]
    = {NotifyRowOf<CPageUpdateBoundGamesVerifySms>("click", "getsmsbtn",
                                                   &CPageUpdateBoundGamesVerifySms::OnSend),
       NotifyRowOf<CPageUpdateBoundGamesVerifySms>("editwndinit", "getsmsedit",
                                                   &CPageUpdateBoundGamesVerifySms::OnEditInit),
       NotifyRowOf<CPageUpdateBoundGamesVerifySms>("timer", "",
                                                   &CPageUpdateBoundGamesVerifySms::OnTimer),
       kNotifyEndRow};
const NotifyTable CPageUpdateBoundGamesVerifySms::kNotifyTable{
    &CPageUpdateBoundGames::kNotifyTable, CPageUpdateBoundGamesVerifySms::kRows};

bool CPageUpdateBoundGamesVerifySms::FindControls()
{
    m_edit = Find("getsmsedit");
    auto *tab = Find<CTabLayoutUI>("getsmstab");
    CControlUI *label = Find("getsmscountdownlabel");
    if (!CPageUpdateBoundGames::FindControls() || !m_edit || !tab || !label || !Find("getsmsbtn"))
        return false;
    m_countdown.Attach(tab, tab, label);
    return true;
}

void CPageUpdateBoundGamesVerifySms::Update()
{
    m_form->UpdateBoundGames(std::string(), Utf8(m_edit));
}

void CPageUpdateBoundGamesVerifySms::OnSend(TNotifyUI &)
{
    if (m_send)
        m_send([this] { m_countdown.Start(); });
}

void CPageUpdateBoundGamesVerifySms::OnEditInit(TNotifyUI &)
{
    Record("sms");
}

void CPageUpdateBoundGamesVerifySms::OnTimer(TNotifyUI &msg)
{
    m_countdown.OnTimer(msg);
}

// --- CPageUpdateDone

bool CPageUpdateDone::FindControls()
{
    m_number = Find("mobiletextlabel");
    m_toGame = Find("togame");
    return m_number && m_toGame;
}

void CPageUpdateDone::Set(const QString &number, bool enterGame)
{
    m_number->SetText(number);
    if (enterGame)
        m_toGame->SetText(QStringLiteral("进入游戏"));
}

// --- CPageUpgradeUpdate

const NotifyRow CPageUpgradeUpdate::kRows[]
    = {NotifyRowOf<CPageUpgradeUpdate>("click", "", &CPageUpgradeUpdate::OnClick), kNotifyEndRow};
const NotifyTable CPageUpgradeUpdate::kNotifyTable{&CNotifyPump::kNotifyTable,
                                                   CPageUpgradeUpdate::kRows};

bool CPageUpgradeUpdate::FindControls()
{
    m_current = Find("currentbindmobile");
    m_verify = Find("verifybtn");
    return m_current && m_verify && Find("verifyguidetext");
}

void CPageUpgradeUpdate::ShowCurrentNumber(const QString &text)
{
    m_current->SetText(text);
    m_current->SetVisible(true);
}

void CPageUpgradeUpdate::OnClick(TNotifyUI &msg)
{
    if (msg.pSender != m_verify)
        return;
    Record("verify");
    m_form->StartFaceVerify("role_upgrade");
}
