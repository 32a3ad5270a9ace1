// The General page's sections that edit no preference: the update banner, hidden games, the
// client logs with their upload, the links and the version.
#include "KivSettingsDialog.h"

#include "AppEnvironment.h"
#include "ControlStyle.h"
#include "File.h"
#include "FileGui.h"
#include "KivLabels.h"
#include "KivLottieLabel.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "LinkOpener.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "UserSessionModel.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/StyledPushButton.h"
#include "utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include <spdlog/spdlog.h>

namespace {

constexpr int kLogIdle = 0;
constexpr int kLogUploading = 1;
constexpr int kLogUploaded = 2;
constexpr int kToastWarning = 2;
// The log buttons and state labels are this wide, a button wider when its text needs it.
constexpr int kLogButtonWidth = 130;

QLabel *newDot()
{
    auto *dot = new QLabel;
    dot->setPixmap(QPixmap(QStringLiteral(":/svg/svg/ic/ic_dot.svg")));
    dot->setFixedSize(4, 20);
    dot->setStyleSheet(QStringLiteral("background-color: transparent;"));
    return dot;
}

KivBasePushButton *newLink(const char *key)
{
    auto *link = new KivBasePushButton;
    link->setText(kivTr(key));
    link->setObjectName(QStringLiteral("settingLinkText"));
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("background-color: transparent;"));
    return link;
}

// The platform's page `name` in the client's language, under the web site's static pages.
QUrl staticPage(const QString &name)
{
    const QString base = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
    const QString language = ModelProvider::getModel<RepositoryModel>()->language();
    return QUrl(base + QStringLiteral("/static/") + language + QLatin1Char('/') + name);
}

void fitLogButton(QPushButton *button)
{
    button->ensurePolished();
    button->setFixedWidth(std::max(kLogButtonWidth, button->sizeHint().width()));
}

// A bordered state label of the upload with an icon and a text, as wide as the log buttons or
// its text with 16 px on either side.
QLabel *newUploadState(const QString &name, QWidget *icon, const char *key, const QString &colour)
{
    auto *state = new QLabel;
    state->setObjectName(name);
    state->setStyleSheet(
        QStringLiteral("#%1{border: 1px solid #33ffffff; border-radius: 4px}").arg(name));
    auto *row = new QHBoxLayout(state);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(kivTr(key));
    text->setStyleSheet(QStringLiteral("font-size: 14px; color: %1").arg(colour));
    row->addWidget(icon);
    row->addWidget(text);
    text->ensurePolished();
    state->setFixedWidth(std::max(kLogButtonWidth, row->sizeHint().width() + 2 * 16));
    return state;
}

} // namespace

void KivSettingsDialog::addUpdateWidget(QVBoxLayout *page)
{
    m_updateWrapper = new QWidget;
    m_updateWrapper->setObjectName(QStringLiteral("settingsUpdateWidgetWrapper"));
    m_updateWrapper->setStyleSheet(
        QStringLiteral("#settingsUpdateWidgetWrapper{background: transparent;}"));
    m_updateWrapper->setFixedHeight(58);
    auto *wrapperLayout = new QVBoxLayout(m_updateWrapper);
    wrapperLayout->setContentsMargins(0, 0, 0, 16);
    auto *banner = new QWidget;
    banner->setObjectName(QStringLiteral("settingsUpdateWidget"));
    banner->setStyleSheet(
        QStringLiteral("#settingsUpdateWidget {border-radius:4px;background-color: #111D2C;}"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto *icon = new KivSvgWidget;
    icon->load(QStringLiteral(":/svg/svg/ic/ic_information_fill.svg"));
    icon->setFixedSize(16, 16);
    auto *text = new QLabel(kivTr("we-have-a-new-version-go-ahead-and-update-it"));
    text->setStyleSheet(QStringLiteral("font-size:14px; color:rgba(255,255,255,90%);"));
    auto *update = new KivBlueTextButton;
    update->setText(kivTr("update"));
    update->setObjectName(QStringLiteral("settingsUpdateButton"));
    update->setStyleSheet(QStringLiteral("background-color: #1B91FF;"));
    update->setFixedSize(71, 24);
    connect(
        update, &QPushButton::clicked, this, [this] { m_viewModel->startUpgrade(); },
        Qt::DirectConnection);
    row->addWidget(icon);
    row->addWidget(text, 1);
    row->addWidget(update);
    wrapperLayout->addWidget(banner);
    m_updateWrapper->setVisible(m_viewModel->isUpgradeFailed());
    page->addWidget(m_updateWrapper);
}

void KivSettingsDialog::showUpdateTip(bool show)
{
    if (m_updateWrapper)
        m_updateWrapper->setVisible(show);
}

void KivSettingsDialog::addHiddenGamesWidget(QVBoxLayout *page)
{
    m_hiddenGamesWidget = new QWidget;
    m_hiddenGamesWidget->setObjectName(QStringLiteral("settingsHiddenGamesWidget"));
    m_hiddenGamesWidget->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(m_hiddenGamesWidget);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(20);
    auto *title = new QLabel(kivTr("title-hidden-games"));
    title->setStyleSheet(
        QStringLiteral("font-size:16px; font-weight:400; color:rgba(255,255,255,90%);"));
    layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignTop);
    auto *view = new KivTextButtonShallow;
    view->setText(kivTr("view-hidden-games"));
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    view->setFixedHeight(32);
    connect(view, &QPushButton::clicked, this, &KivSettingsDialog::onShowHiddenGames);
    layout->addWidget(view, 0, Qt::AlignLeft);
    auto *line = new QLabel;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 8%);"));
    layout->addWidget(line);
    page->addWidget(m_hiddenGamesWidget);
}

void KivSettingsDialog::refreshHiddenGames()
{
    QString ids = ModelProvider::getModel<SqlModel>()->getHiddenGameIds();
    ids.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    m_hiddenGamesWidget->setVisible(!ids.isEmpty());
}

void KivSettingsDialog::addLogWidget(QVBoxLayout *page)
{
    auto *widget = new QWidget;
    widget->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->setSpacing(20);
    auto *title = new QLabel(kivTr("client_log"));
    title->setStyleSheet(QStringLiteral("font-size:16px; font-weight:700; color:#f5f5f5;"));
    layout->addWidget(title, 0, Qt::AlignLeft | Qt::AlignTop);
    KivBasePushButton *view = createStyledPushButton(0, 14, 1);
    view->setText(kivTr("view_client_log"));
    fitLogButton(view);
    connect(view, &QPushButton::clicked, this, [] {
        SPDLOG_INFO("[ViewClientLog] button clicked");
        Util::File::openInExplorer(Util::File::writeLocation(Util::File::kLogs));
    });
    layout->addWidget(view, 0, Qt::AlignLeft);

    auto *notice = new QWidget;
    auto *noticeLayout = new QVBoxLayout(notice);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    noticeLayout->setSpacing(6);
    auto *upload = new QLabel(kivTr("upload_log"));
    upload->setStyleSheet(QStringLiteral("font-size:14px; font-weight:400; color:#f5f5f5;"));
    m_logNotice = new QLabel(kivTr("the_issue_log_does_not_contain_sensitive_information"));
    m_logNotice->setObjectName(QStringLiteral("settingsLogNotice"));
    m_logNotice->setStyleSheet(QStringLiteral("font-size:14px; font-weight:400; color:#80ffffff;"));
    m_logNotice->setWordWrap(true);
    noticeLayout->addWidget(upload);
    noticeLayout->addWidget(m_logNotice);
    layout->addWidget(notice);

    m_logStack = new QStackedLayout;
    KivBasePushButton *start = createStyledPushButton(0, 14, 1);
    start->setText(kivTr("start_upload_log"));
    fitLogButton(start);
    connect(start, &QPushButton::clicked, this, [this] {
        emit ModelProvider::getModel<MiscModel>()->sigUpload2GameLogReq();
        m_logNotice->setText(kivTr("do_not_exit_upload_log_page"));
        m_logStack->setCurrentIndex(kLogUploading);
    });
    auto *loading = new KivLottieLabel(QSize(32, 32));
    loading->setObjectName(QStringLiteral("loadinglottie"));
    loading->setScaledContents(true);
    loading->setFixedSize(16, 16);
    loading->setStyleSheet(QStringLiteral("#loadinglottie{background: transparent}"));
    loading->setLottieFile(QStringLiteral(":/lottie/lottie/loading.json"));
    QLabel *uploading
        = newUploadState(QStringLiteral("LoadingButton"), loading,
                         QT_TRANSLATE_NOOP("KIV", "uploading"), QStringLiteral("#80ffffff"));
    uploading->setEnabled(false);
    auto *done = new KivSvgWidget;
    done->setObjectName(QStringLiteral("loadedlottie"));
    done->setFixedSize(16, 16);
    done->setStyleSheet(QStringLiteral("#loadedlottie{background: transparent}"));
    done->load(QStringLiteral(":/svg/svg/download/ic_download_complete.svg"));
    QLabel *uploaded
        = newUploadState(QStringLiteral("LoadedButton"), done, QT_TRANSLATE_NOOP("KIV", "uploaded"),
                         QStringLiteral("#f5f5f5"));
    m_logStack->addWidget(start);
    m_logStack->addWidget(uploading);
    m_logStack->addWidget(uploaded);
    layout->addLayout(m_logStack);
    connect(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigUpload2GameLogAck, this,
            &KivSettingsDialog::onUploadLogAck);
    page->addWidget(widget);
}

void KivSettingsDialog::onUploadLogAck(bool ok)
{
    m_logNotice->setText(kivTr("the_issue_log_does_not_contain_sensitive_information"));
    if (ok) {
        m_logStack->setCurrentIndex(kLogUploaded);
        return;
    }
    // A refused upload goes back to the button, so the player can try again.
    m_logStack->setCurrentIndex(kLogIdle);
    KivToast::instance()->showToast(kToastWarning, kivTr("operation-failed"));
}

void KivSettingsDialog::addLinkWidget(QVBoxLayout *page)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addItem(new QSpacerItem(5, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    KivBasePushButton *privacy = newLink(QT_TRANSLATE_NOOP("KIV", "privacy-policy"));
    KivBasePushButton *agreement = newLink(QT_TRANSLATE_NOOP("KIV", "user-protocol"));
    KivBasePushButton *licences = newLink(QT_TRANSLATE_NOOP("KIV", "third-party-copyright"));
    connect(privacy, &QPushButton::clicked, this,
            [] { Util::openExternalLink(staticPage(QStringLiteral("privacy-policy.html"))); });
    connect(agreement, &QPushButton::clicked, this,
            [] { Util::openExternalLink(staticPage(QStringLiteral("user-agreement.html"))); });
    connect(licences, &QPushButton::clicked, this, [this] {
        QTimer::singleShot(0, this, [] {
            Util::File::openInExplorer(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("licenses")));
        });
    });
    row->addWidget(privacy);
    row->addWidget(newDot());
    row->addWidget(agreement);
    row->addWidget(newDot());
    row->addWidget(licences);

    m_deleteAccountContainer = new QWidget;
    m_deleteAccountContainer->setObjectName(QStringLiteral("userDelContaienr"));
    m_deleteAccountContainer->setStyleSheet(
        QStringLiteral("#userDelContaienr{background: transparent; border:none}"));
    auto *deleteRow = new QHBoxLayout(m_deleteAccountContainer);
    deleteRow->setContentsMargins(0, 0, 0, 0);
    deleteRow->setSpacing(12);
    KivBasePushButton *deleteAccount = newLink(QT_TRANSLATE_NOOP("KIV", "delete-account-entry"));
    connect(deleteAccount, &QPushButton::clicked, this, [this] { m_viewModel->deleteAccount(); });
    deleteRow->addWidget(newDot());
    deleteRow->addWidget(deleteAccount);
    m_deleteAccountContainer->setVisible(ModelProvider::getModel<UserSessionModel>()->isLogin());
    row->addWidget(m_deleteAccountContainer);
    row->addItem(new QSpacerItem(5, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    page->addLayout(row);
}

void KivSettingsDialog::showDeleteAccountEntry(bool show)
{
    m_deleteAccountContainer->setVisible(show);
}

void KivSettingsDialog::addVersionLabel(QVBoxLayout *page)
{
    auto *version = new KivDarkOneLabel;
    version->setObjectName(QStringLiteral("settingsVersionLabel"));
    version->setText(
        QStringLiteral("%1%2").arg(kivTr("version"), QString::fromUtf8(Util::clientVersion())));
    version->setAlignment(Qt::AlignCenter);
    version->setStyleSheet(
        QStringLiteral("background-color: transparent;color: rgba(255, 255, 255, 60%);"));
    page->addWidget(version);
}
