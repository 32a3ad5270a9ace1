// CAutoCompleteListUI: the account-name completion under the login window's account edit. One
// row per mail-domain suffix of the account system; Filter offers the rows whose suffix
// continues what was typed after the last "@", each row showing the typed name with its suffix.
#pragma once

#include "container.h"
#include "controls.h"

#include <QStringList>

#include <array>

class CAutoCompleteListUI : public Tolv_DuiLib::CVerticalLayoutUI
{
public:
    static constexpr int kSuffixCount = 3;
    static constexpr int kMaxCandidateLength = 79;

    // The suffixes of the library's settings.
    CAutoCompleteListUI();
    // Suffixes beyond the third are ignored; missing ones are empty.
    explicit CAutoCompleteListUI(const QStringList &suffixes);
    QString GetClass() const override { return QStringLiteral("AutoCompleteListUI"); }

    // First call only: one row per suffix, then FitHeight.
    void Build();
    void Filter(const QString &typed);
    void FitHeight();
    void ClearSelection();
    // The label of the first selected row; the last typed text when none is selected.
    QString GetSelectedText() const;
    void MoveSelection(bool down);
    // A left press outside the list hides it; true for every left press.
    bool OnMessage(Tolv_DuiLib::UINT message, Tolv_DuiLib::WPARAM wparam,
                   Tolv_DuiLib::LPARAM lparam);

    bool IsOffered(int row) const { return row >= 0 && row < kSuffixCount && m_offered[row]; }
    // Whether the last filter offered a row that the list holds.
    bool OffersAny() const;

private:
    Tolv_DuiLib::COptionUI *RowOption(int row) const;
    void AddRow();

    std::array<QString, kSuffixCount> m_suffixes;
    std::array<bool, kSuffixCount> m_offered{true, true, true};
    QString m_lastTyped;
    bool m_built = false;
};
