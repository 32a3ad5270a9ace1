// The modal network check of one game: a check page (the big button, the status text, the list
// of the game's configured items and the way to the browser probe and feedback) and a guide page
// showing the web page an item's text links to. It deletes itself when closed and emits closed.
#pragma once

#include "KivNetWorkCheckDialogViewModel.h"
#include "KivNormalDialog.h"
#include "ViewParams.h"

#include <QMap>

#include <memory>
#include <string>

class KivMainCheckButton;
class KivNetWorkCheckScrollArea;
class QLabel;
class QLayout;
class QStackedLayout;
class QVBoxLayout;
class WebviewWrapper;

class KivNetWorkCheckDialog : public KivNormalDialog, public KivNetWorkCheckDialogViewModel::Delegate
{
    Q_OBJECT

public:
    static constexpr int kCheckPage = 0;
    static constexpr int kGuidePage = 1;

    // `params` holds "gameId" as decimal text.
    KivNetWorkCheckDialog(QWidget *parent, const ViewParams &params);
    ~KivNetWorkCheckDialog() override;

    int gameId() const { return m_gameId; }
    KivNetWorkCheckDialogViewModel &viewModel() const { return *m_viewModel; }

    void updateStatus(std::string stepKey, int phase, unsigned anomalyCount,
                      std::string subStepKey) override;

    // A link of an item's text: its guide, or one of its sub steps', on the guide page.
    void openGuideForLink(const std::string &stepKey, const QString &link);
    void showGuide(const QString &title, const std::string &url);

signals:
    void closed();
    void refreshStatus(std::string stepKey, CurrentType type, std::string subStepKey = {});

protected:
    // Every way of closing ends here (the close buttons and the window's close reject).
    void done(int result) override;

private:
    QWidget *buildCheckPage();
    QWidget *buildGuidePage();
    QWidget *buildBottomBlock(int leftMargin);
    QWidget *buildHeader(QLayout *layout);
    QWidget *buildCheckList();
    QLayout *buildCheckRow(const std::string &key, const QString &title);
    void setListHeight(int height);
    WebviewWrapper *guideView();

    ViewParams m_params;
    std::shared_ptr<KivNetWorkCheckDialogViewModel> m_viewModel;
    QStackedLayout *m_pages = nullptr;
    QLabel *m_guideTitle = nullptr;
    WebviewWrapper *m_guideView = nullptr;
    QVBoxLayout *m_guideLayout = nullptr;
    KivNetWorkCheckScrollArea *m_scrollArea = nullptr;
    QWidget *m_bottomBlock = nullptr;
    int m_gameId = 0;
    KivMainCheckButton *m_checkButton = nullptr;
    QLabel *m_statusLabel = nullptr;
    QMap<std::string, QLabel *> m_descLabels;
    QMap<std::string, QWidget *> m_errorIcons;
    QMap<std::string, QWidget *> m_passIcons;
};
