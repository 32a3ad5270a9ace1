#include "auto_complete_list.h"

#include "control_utils.h"
#include "controls.h"
#include "dialog_builder.h"
#include "library_constants.h"
#include "paint_manager.h"

using namespace Tolv_DuiLib;

namespace {

const QString kRowLayout = QStringLiteral("layout/auto_complete_list_item.xml");
const QString kRowLabel = QStringLiteral("pelvautocompletelabel");
const QString kRowOption = QStringLiteral("pelvautocompleteoption");

QStringList ConfiguredSuffixes()
{
    QStringList suffixes;
    for (const std::string &suffix : TolvConstants::MailDomainSuffixes())
        suffixes << QString::fromStdString(suffix);
    return suffixes;
}

} // namespace

CAutoCompleteListUI::CAutoCompleteListUI()
    : CAutoCompleteListUI(ConfiguredSuffixes())
{}

CAutoCompleteListUI::CAutoCompleteListUI(const QStringList &suffixes)
{
    for (int i = 0; i < kSuffixCount && i < suffixes.size(); ++i)
        m_suffixes[size_t(i)] = suffixes[i];
}

void CAutoCompleteListUI::Build()
{
    if (m_built)
        return;
    for (int i = 0; i < kSuffixCount; ++i)
        AddRow();
    FitHeight();
    m_built = true;
}

void CAutoCompleteListUI::AddRow()
{
    CDialogBuilder builder;
    if (CControlUI *row = builder.Create(kRowLayout, nullptr, m_pManager))
        Add(row);
}

COptionUI *CAutoCompleteListUI::RowOption(int row) const
{
    return FindChild<COptionUI>(GetItemAt(row), kRowOption);
}

void CAutoCompleteListUI::Filter(const QString &typed)
{
    m_lastTyped = typed;
    const int at = typed.lastIndexOf(QLatin1Char('@'));
    const QString prefix = at < 0 ? typed : typed.left(at);
    const QString domain = at < 0 ? QString() : typed.mid(at);
    for (int i = 0; i < kSuffixCount; ++i) {
        const QString &suffix = m_suffixes[size_t(i)];
        const QString candidate = (prefix + suffix).left(kMaxCandidateLength);
        m_offered[size_t(i)] = domain.isEmpty() || suffix.startsWith(domain, Qt::CaseSensitive);
        CControlUI *row = GetItemAt(i);
        if (!row)
            continue;
        if (CControlUI *label = FindChild(row, kRowLabel))
            label->SetText(candidate);
        if (COptionUI *option = RowOption(i))
            option->SetUserData(candidate);
        row->SetVisible(m_offered[size_t(i)]);
    }
    FitHeight();
}

bool CAutoCompleteListUI::OffersAny() const
{
    for (int i = 0; i < GetCount() && i < kSuffixCount; ++i) {
        if (m_offered[size_t(i)])
            return true;
    }
    return false;
}

void CAutoCompleteListUI::FitHeight()
{
    int sum = 0;
    for (int i = 0; i < GetCount() && i < kSuffixCount; ++i) {
        if (m_offered[size_t(i)])
            sum += GetItemAt(i)->GetFixedHeight();
    }
    if (sum > 0) {
        const QMargins inset = GetInset();
        sum += inset.top() + inset.bottom();
    }
    SetFixedHeightPixels(*this, sum);
    if (m_rcItem.top() >= 1)
        SetPos(QRect(m_rcItem.left(), m_rcItem.top(), m_rcItem.width(), sum));
}

void CAutoCompleteListUI::ClearSelection()
{
    for (int i = 0; i < GetCount(); ++i) {
        if (COptionUI *option = RowOption(i))
            option->Selected(false, false);
    }
}

QString CAutoCompleteListUI::GetSelectedText() const
{
    for (int i = 0; i < GetCount(); ++i) {
        COptionUI *option = RowOption(i);
        if (option && option->IsSelected()) {
            CControlUI *label = FindChild(GetItemAt(i), kRowLabel);
            return label ? label->GetText() : QString();
        }
    }
    return m_lastTyped;
}

void CAutoCompleteListUI::MoveSelection(bool down)
{
    const int rows = std::min(GetCount(), kSuffixCount);
    int start = -1;
    for (int i = 0; i < rows && start < 0; ++i) {
        COptionUI *option = RowOption(i);
        if (option && option->IsSelected() && m_offered[size_t(i)])
            start = i;
    }
    int target = -1;
    if (start < 0) {
        for (int i = 0; i < rows && target < 0; ++i) {
            if (m_offered[size_t(i)])
                target = i;
        }
    } else {
        const int step = down ? 1 : rows - 1;
        target = (start + step) % rows;
        while (target != start && !m_offered[size_t(target)])
            target = (target + step) % rows;
    }
    if (target < 0)
        return;
    if (COptionUI *option = RowOption(target))
        option->Selected(true);
}

bool CAutoCompleteListUI::OnMessage(UINT message, WPARAM, LPARAM lparam)
{
    if (message != WM_LBUTTONDOWN)
        return false;
    if (!m_rcItem.contains(PointFromParam(lparam)))
        SetVisible(false);
    return true;
}
