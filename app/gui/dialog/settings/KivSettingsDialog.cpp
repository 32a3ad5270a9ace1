/*
 * Builds the settings dialog: a menu on the left and, on the right, a stack with one page per menu
 * row. The controls built here take their first values from the repository model or the view model
 * and are connected after that, so filling them in does not store the values again; later changes
 * take effect at once, without an apply step. The render file, the restart and the language
 * question go through the view model. showDialog brings a reused dialog back to its first page,
 * and the same reset follows the hidden games view.
 */
#include "KivSettingsDialog.h"

#include "ControlStyle.h"
#include "LanguageTable.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SettingsArt.h"
#include "SettingsModel.h"
#include "UserSessionModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

// The bounds for a typed speed, in KB/s as the label beside the field says; a value outside them
// is moved to the nearer one.
constexpr int kLowestSpeed = 512;
constexpr int kHighestSpeed = 1000000;
// A line edit shows its placeholder only while its text is empty, so the field is also cleared
// when the limit is turned off.
const char *const kNoLimitPlaceholder = "无限制速度";

// Qt uses the first family in the list that is installed; the generic sans-serif at the end serves
// a system with none of the others.
QFont settingsFont(int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("Microsoft YaHei UI"),
                      QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB"),
                      QStringLiteral("Source Han Sans CN"), QStringLiteral("sans-serif")});
    font.setPixelSize(pixelSize);
    return font;
}

// The page layouts have a spacing of 0, so the distances between blocks are made with fixed
// spacers like this one.
void addGap(QVBoxLayout *layout, int height)
{
    layout->addItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

void addSeparator(QVBoxLayout *layout)
{
    auto *line = new QLabel;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: rgba(255, 255, 255, 8%);"));
    layout->addWidget(line);
}

// The scroll area of one page and the layout of its content.
QVBoxLayout *newPage(QWidget *container)
{
    auto *content = new QWidget;
    // The style sheet selects by this name, so the background and rounded corners do not spread to
    // the widgets inside.
    content->setObjectName(QStringLiteral("scrollAreaContentWidget"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    content->setStyleSheet(
        QStringLiteral("#scrollAreaContentWidget{background-color:#16171A;"
                       "border-top-right-radius:8;border-bottom-right-radius:8;}"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(0);
    // Keeps the blocks together at the top when the page is shorter than the scroll area.
    layout->setAlignment(Qt::AlignTop);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("notificationScrollArea"));
    // Lets the content follow the size of the scroll area; with the horizontal bar off, anything
    // wider could not be scrolled into view.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setStyleSheet(
        QStringLiteral("#notificationScrollArea{background-color:#16171A;"
                       "border-top-right-radius:8;border-bottom-right-radius:8;}"));
    scroll->setWidget(content);
    // The container must have a layout by now; initStackedPages gives it one. Qt's parent chain
    // owns the widgets made here, so the returned layout is not for the caller to delete.
    container->layout()->addWidget(scroll);
    container->layout()->setAlignment(Qt::AlignTop);
    return layout;
}

// Takes the untranslated key: callers mark it with QT_TRANSLATE_NOOP, which lets the translation
// tools find it, and kivTr looks it up here at run time.
QLabel *newPageTitle(const char *key)
{
    auto *title = new QLabel(kivTr(key));
    title->setObjectName(QStringLiteral("settingRightFriendTitle"));
    title->setAlignment(Qt::AlignLeft);
    return title;
}

QLabel *newSectionTitle(const char *key)
{
    auto *title = new QLabel(kivTr(key));
    title->setStyleSheet(QStringLiteral("color:#f5f5f5; font-size:16px; font-weight:700"));
    return title;
}

} // namespace

// The view model exists before the pages are built, since addOthers asks it about the render file.
// Menu and pages come before the connections that join them, and the view model's init comes last,
// when the widgets are there.
KivSettingsDialog::KivSettingsDialog(QWidget *parent)
    : KivDialog(parent, 18, 0, QMargins(20, 16, 16, 16), Qt::AlignLeft)
    , m_viewModel(std::make_shared<KivSettingsDialogViewModel>(this))
{
    initSettingsArt();
    setFixedSize(960, 670);
    createTopWidget(32, 0, 8, 12, 0, true);
    auto *mainRow = new QHBoxLayout;
    mainRow->setContentsMargins(16, 0, 0, 0);
    mainRow->setSpacing(0);
    mainRow->setAlignment(Qt::AlignLeft);
    contentLayout()->addLayout(mainRow);
    contentLayout()->setAlignment(Qt::AlignTop);
    initLeftMenu(mainRow);
    initStackedPages(mainRow);
    initAppPage();
    initFriendPage();
    initConnections();
    m_viewModel->init();
}

// Lets go of the view model while the dialog's other members still exist, as it was given a
// pointer to this dialog.
KivSettingsDialog::~KivSettingsDialog()
{
    qDebug() << "~KivSettingsDialog";
    m_viewModel.reset();
}

void KivSettingsDialog::initLeftMenu(QHBoxLayout *mainRow)
{
    auto *menu = new QVBoxLayout;
    menu->setContentsMargins(0, 32, 0, 0);
    menu->setSpacing(0);
    menu->setAlignment(Qt::AlignLeft);
    // A stretch of 12 here against 31 for the pages gives the menu about 28 percent of the row.
    mainRow->addLayout(menu, 12);
    auto *title = new QLabel(kivTr("settings"));
    title->setObjectName(QStringLiteral("settingLeftMenuTitle"));
    title->setFixedHeight(22);
    menu->addWidget(title);
    m_menu = new QListWidget;
    m_menu->setFont(settingsFont(13));
    m_menu->setStyleSheet(
        QStringLiteral("QListWidget{background:transparent;border:none;outline:0;padding-top:24px;}"
                       "QListWidget::item{height:40px;color:#F5F5F5;border:none;border-radius:4px;"
                       "margin-right:16px;padding-left:10px;}"
                       "QListWidget::item:selected{background:rgba(255,255,255,8%);}"
                       "QListWidget::item:hover{background:rgba(255,255,255,12%);}"));
    // Registers the same file for the selected mode too, so that Qt does not make a tinted variant
    // of its own for the selected row.
    const auto menuIcon = [](const QString &file) {
        QIcon icon;
        icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(file, QSize(), QIcon::Selected, QIcon::Off);
        icon.addFile(file, QSize(), QIcon::Selected, QIcon::On);
        return icon;
    };
    auto *general
        = new QListWidgetItem(menuIcon(QStringLiteral(":/svg/svg/setting/ic_setting.svg")),
                              kivTr("setting-application"), m_menu);
    m_friendItem = new QListWidgetItem(menuIcon(QStringLiteral(":/svg/svg/setting/ic_friend.svg")),
                                       kivTr("friend-and-chat"), m_menu);
    m_menu->setCurrentItem(general);
    // Even hidden, the item holds row 1, so the rows go on matching the page indices.
    m_friendItem->setHidden(true);
    menu->addWidget(m_menu);
}

void KivSettingsDialog::initStackedPages(QHBoxLayout *mainRow)
{
    m_pages = new QStackedLayout;
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    mainRow->addLayout(m_pages, 31);
    // Containers join the stack in call order: the first gets index 0 and the second index 1, the
    // same as the menu rows. The stack shows the first widget it is given, which agrees with the
    // menu's initial row.
    const auto container = [this](const QString &name) {
        auto *widget = new QWidget;
        widget->setObjectName(name);
        widget->setStyleSheet(
            QStringLiteral("#%1{background-color:#16171A;border-top-right-radius:8;"
                           "border-bottom-right-radius:8;margin-right:1px;"
                           "margin-top:1px;margin-bottom:1px;}")
                .arg(name));
        auto *layout = new QVBoxLayout(widget);
        layout->setContentsMargins(0, 1, 1, 1);
        layout->setSpacing(0);
        m_pages->addWidget(widget);
        return widget;
    };
    m_firstContainerWidget = container(QStringLiteral("m_firstContainerWidget"));
    m_secondContainerWidget = container(QStringLiteral("m_secondContainerWidget"));
}

// The calls append to one layout, so their order is the order on the page.
void KivSettingsDialog::initAppPage()
{
    m_appPageLayout = newPage(m_firstContainerWidget);
    QVBoxLayout *page = m_appPageLayout;
    addUpdateWidget(page);
    page->addWidget(newPageTitle(QT_TRANSLATE_NOOP("KIV", "setting-application")));
    addGap(page, 24);
    addAppWidget(page);
    addGap(page, 20);
    addSeparator(page);
    addGap(page, 20);
    addLanguageWidget(page);
    addGap(page, 20);
    addSeparator(page);
    addGap(page, 20);
    addDownloadSpeedCtrl(page);
    addGap(page, 20);
    addSeparator(page);
    addGap(page, 20);
    addOthers(page);
    addGap(page, 20);
    addSeparator(page);
    addGap(page, 20);
    addHiddenGamesWidget(page);
    addLogWidget(page);
    addSeparator(page);
    addGap(page, 20);
    addLinkWidget(page);
    addGap(page, 8);
    addVersionLabel(page);
}

void KivSettingsDialog::initFriendPage()
{
    m_friendPageLayout = newPage(m_secondContainerWidget);
    m_friendPageLayout->addWidget(newPageTitle(QT_TRANSLATE_NOOP("KIV", "friend-and-chat")));
    addGap(m_friendPageLayout, 24);
    addFriendWidget(m_friendPageLayout);
}

void KivSettingsDialog::initConnections()
{
    // The row is passed straight on as the index, so a new page has to take the same position in
    // the menu and in the stack. The connection comes after the menu's first selection, which
    // therefore switches nothing.
    connect(m_menu, &QListWidget::currentRowChanged, m_pages, &QStackedLayout::setCurrentIndex);
    // The Friend entry stays hidden whoever is signed in.
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // QOverload picks the form of the signal with two arguments. With this dialog as the context,
    // the connection ends when the dialog does, even if the session model lives on.
    connect(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
            [this] { m_friendItem->setHidden(true); });
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
            [this] { m_friendItem->setHidden(true); });
}

void KivSettingsDialog::addAppWidget(QVBoxLayout *page)
{
    auto *widget = new QWidget;
    widget->setObjectName(QStringLiteral("settingsAppWidget"));
    widget->setStyleSheet(QStringLiteral("#settingsAppWidget{background:transparent;}"));
    widget->setFixedHeight(220);
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    auto *title = new QLabel(kivTr("application"));
    title->setStyleSheet(
        QStringLiteral("font-size:16px; font-weight:400; color:rgba(255,255,255,90%);"));
    layout->addWidget(title);

    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Where this function is hidden, the setting is also switched off, so autorun does not stay on
    // without a box to turn it off.
    if (repository->subChannelHideFunction()) {
        repository->setAutoRun(false);
    } else {
        auto *autoRun = new QCheckBox(kivTr("auto-run"));
        autoRun->setObjectName(QStringLiteral("autoRunCheckBox"));
        autoRun->setFont(settingsFont(14));
        // Set before connecting, so showing the stored value does not write it again; the other
        // controls of this section follow the same order.
        autoRun->setChecked(repository->autoRun());
        // The handler captures nothing and asks ModelProvider for the model anew; the check box is
        // the context, so the connection ends with it.
        connect(autoRun, &QCheckBox::stateChanged, autoRun, [](int state) {
            ModelProvider::getModel<RepositoryModel>()->setAutoRun(state == Qt::Checked);
        });
        layout->addWidget(autoRun);
    }
    auto *notify = new QCheckBox(kivTr("show-desk-notification"));
    notify->setObjectName(QStringLiteral("showPushCheckBox"));
    notify->setFont(settingsFont(14));
    notify->setChecked(repository->showPush());
    connect(notify, &QCheckBox::stateChanged, notify, [](int state) {
        ModelProvider::getModel<RepositoryModel>()->setShowPush(state == Qt::Checked);
    });
    layout->addWidget(notify);

    auto *closeTitle = new QLabel(kivTr("close-app"));
    closeTitle->setStyleSheet(QStringLiteral("font-size:14px; color:rgba(255,255,255,90%);"));
    layout->addWidget(closeTitle);
    auto *radios = new QVBoxLayout;
    radios->setContentsMargins(24, 0, 0, 0);
    auto *minimize = new QRadioButton(kivTr("to-minimize"));
    auto *exit = new QRadioButton(kivTr("exit-app"));
    minimize->setObjectName(QStringLiteral("toMinimizeRadio"));
    exit->setObjectName(QStringLiteral("exitAppRadio"));
    for (QRadioButton *radio : {minimize, exit}) {
        radio->setFont(settingsFont(14));
        radios->addWidget(radio);
    }
    auto *group = new QButtonGroup(widget);
    group->setExclusive(true);
    group->addButton(minimize);
    group->addButton(exit);
    (repository->closeSetting() ? exit : minimize)->setChecked(true);
    // One connection covers both radios: the group is exclusive, so choosing minimize unchecks
    // exit, whose toggled signal then stores false.
    connect(exit, &QRadioButton::toggled, exit, [](bool checked) {
        ModelProvider::getModel<RepositoryModel>()->setCloseSetting(checked);
    });
    radios->addItem(new QSpacerItem(25, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    layout->addLayout(radios);
    page->addWidget(widget);
}

// Offers Simplified Chinese first and then the languages of the table. Each item carries its codes
// as data, so the handler of a change needs no lookup by the translated name.
void KivSettingsDialog::addLanguageWidget(QVBoxLayout *page)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(newSectionTitle(QT_TRANSLATE_NOOP("KIV", "language")));
    layout->addSpacing(10);

    auto *selector = new QComboBox;
    selector->setObjectName(QStringLiteral("languageSelector"));
    selector->setFixedSize(240, 32);
    selector->setFont(settingsFont(14));
    selector->setCursor(Qt::PointingHandCursor);
    // The view is replaced before view() is styled further down; put in later, a new list would
    // come without those rules.
    selector->setView(new QListView(selector));
    // (The style sheet's item rules reach the list only through a styled delegate.)
    selector->setItemDelegate(new QStyledItemDelegate(selector));
    // One row for each table entry and one for Simplified Chinese, so the list can open without
    // scrolling.
    selector->setMaxVisibleItems(ui::kLanguageCount + 1);
    selector->setStyleSheet(QStringLiteral(
        "QComboBox{background:rgba(255,255,255,8%);color:#f5f5f5;border:none;border-radius:4px;"
        "padding-left:12px;}"
        "QComboBox:hover{background:rgba(255,255,255,12%);}"
        "QComboBox::drop-down{border:none;width:32px;}"
        "QComboBox::down-arrow{image:url(:/svg/svg/ic/ic_arrow_down.svg);width:12px;height:12px;}"));
    selector->view()->setStyleSheet(QStringLiteral(
        "QListView{background:#25262B;color:#f5f5f5;border:none;outline:0;padding:4px 0px;}"
        "QListView::item{height:32px;padding-left:12px;border:none;}"
        "QListView::item:hover,QListView::item:selected{background:rgba(255,255,255,12%);"
        "color:#f5f5f5;}"));
    // currentLanguageChanged reads the three codes by position, so their order must not change;
    // the first also identifies the running language.
    const auto addLanguage = [selector](const QString &name, const ui::LanguageCodes &codes) {
        selector->addItem(name, QStringList{QString::fromStdString(codes.key),
                                            QString::fromStdString(codes.vskKey),
                                            QString::fromStdString(codes.varskKey)});
    };
    addLanguage(kivTr("simplified-chinese"), ui::simplifiedChineseCodes());
    for (int i = 0; i < ui::kLanguageCount; ++i)
        addLanguage(kivTr(ui::lang_desc_names.at(std::size_t(i)).c_str()), ui::codesAt(i));
    const QString running = ModelProvider::getModel<RepositoryModel>()->language();
    // If no item has the running language's key, the selection stays at the first item, which the
    // combo box selects when it is filled.
    for (int i = 0; i < selector->count(); ++i) {
        if (selector->itemData(i).toStringList().value(0) == running)
            selector->setCurrentIndex(i);
    }
    layout->addWidget(selector);
    // Connected after the selection above, which would otherwise put the language question to the
    // player while the dialog is being built.
    watchLanguageSelector(selector);
    page->addWidget(widget);
}

// The box, tip, field and unit take the stored state before the signals are connected, so building
// the section does not run the handlers. Without a limit the field is empty and disabled.
void KivSettingsDialog::addDownloadSpeedCtrl(QVBoxLayout *page)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(newSectionTitle(QT_TRANSLATE_NOOP("KIV", "download-settings")));
    layout->addSpacing(10);

    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const bool limited = repository->limitDownloadSpeed();
    auto *boxRow = new QHBoxLayout;
    boxRow->setSpacing(4);
    m_speedLimitCheckBox = new QCheckBox(kivTr("download-setting-speed-control"));
    m_speedLimitCheckBox->setStyleSheet(QStringLiteral("font-size:14px; color:#F5F5F5"));
    m_speedLimitCheckBox->setChecked(limited);
    m_speedTip = new QLabel(kivTr("download-setting-speed-tips"));
    m_speedTip->setStyleSheet(QStringLiteral("color:#99FFFFFF; font-size:14px"));
    m_speedTip->setVisible(limited);
    boxRow->addWidget(m_speedLimitCheckBox);
    boxRow->addWidget(m_speedTip);
    boxRow->addStretch();
    layout->addLayout(boxRow);

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(8);
    m_speedEdit = new QLineEdit;
    m_speedEdit->setFixedSize(120, 32);
    // Seven digits are enough for 1000000 and fit an int, but they also admit 9999999, and the
    // field may be empty, so the handlers still have to bring the value into range.
    m_speedEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,7}")), m_speedEdit));
    m_speedEdit->setStyleSheet(
        QStringLiteral("QLineEdit{background:rgba(255,255,255,8%);font-size:14px;color:#f5f5f5;"
                       "border-radius:4px;padding-left:12px;}"
                       "QLineEdit:hover{background:rgba(255,255,255,12%);}"
                       "QLineEdit:focus{border:1px solid #DC1833;background:rgba(255,255,255,4%);}"
                       "QLineEdit:disabled{background:rgba(255,255,255,20%);color:#4DFFFFFF;}"));
    m_speedUnit = new QLabel(QStringLiteral("KB/s"));
    m_speedUnit->setStyleSheet(QStringLiteral("QLabel{font-size:14px;color:#4dffffff;}"
                                              "QLabel:enabled{color:#f5f5f5;}"));
    m_speedEdit->setEnabled(limited);
    m_speedUnit->setEnabled(limited);
    if (limited)
        m_speedEdit->setText(QString::number(repository->limitDownloadSpeedValue()));
    else
        m_speedEdit->setPlaceholderText(QString::fromUtf8(kNoLimitPlaceholder));
    fieldRow->addWidget(m_speedEdit);
    fieldRow->addWidget(m_speedUnit);
    fieldRow->addStretch();
    layout->addLayout(fieldRow);

    connect(m_speedLimitCheckBox, &QCheckBox::stateChanged, this,
            &KivSettingsDialog::onSpeedLimitChanged);
    connect(m_speedEdit, &QLineEdit::editingFinished, this,
            &KivSettingsDialog::onSpeedEditingFinished);
    connect(m_speedEdit, &QLineEdit::returnPressed, this, &KivSettingsDialog::onSpeedReturnPressed);
    page->addWidget(widget);
}

// Switches the field and its labels along with the box. Turning the limit off clears the shown
// text but writes no speed here, so the stored one can be shown when the limit is turned on again.
void KivSettingsDialog::onSpeedLimitChanged(int state)
{
    const bool on = state != 0;
    m_speedEdit->setEnabled(on);
    m_speedTip->setVisible(on);
    m_speedUnit->setEnabled(on);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Read before the switch is written, so the field shows the speed as it was stored up to then.
    const int stored = repository->limitDownloadSpeedValue();
    repository->setLimitDownloadSpeed(state == Qt::Checked);
    if (on) {
        m_speedEdit->setPlaceholderText(QString());
        const QSignalBlocker blocker(m_speedEdit);
        m_speedEdit->setText(QString::number(stored));
        SPDLOG_WARN("Speed Limit: {}", stored);
    } else {
        m_speedEdit->setPlaceholderText(QString::fromUtf8(kNoLimitPlaceholder));
        m_speedEdit->clear();
        // In the log, -1 stands for no limit; it is not stored as a speed.
        SPDLOG_WARN("Speed Limit: {}", -1);
    }
}

// Runs when the field loses focus or Return is pressed, and is where the speed is stored. 300
// becomes 512 and 2000000 becomes 1000000, both in the field and in the repository; an empty field
// reads as 0 and so also becomes 512.
void KivSettingsDialog::onSpeedEditingFinished()
{
    m_speedEdit->clearFocus();
    SPDLOG_INFO("editingFinished: {}", m_speedEdit->text().toStdString());
    int speed = m_speedEdit->text().toInt();
    if (speed < kLowestSpeed) {
        speed = kLowestSpeed;
        m_speedEdit->setText(QString::number(speed));
        SPDLOG_INFO("editingFinished: set to lowest speed {}", speed);
    } else if (speed > kHighestSpeed) {
        speed = kHighestSpeed;
        m_speedEdit->setText(QString::number(speed));
        SPDLOG_INFO("editingFinished: set to highest speed {}", speed);
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const int old = repository->limitDownloadSpeedValue();
    repository->setLimitDownloadSpeedValue(speed);
    // Logs a real change alone, as the signal also comes when the field is left with the same
    // speed.
    if (old != speed)
        SPDLOG_WARN("Speed Limit: {}", speed);
}

// Corrects the text in the field but stores nothing: QLineEdit emits editingFinished for Return
// too, and onSpeedEditingFinished does the storing.
void KivSettingsDialog::onSpeedReturnPressed()
{
    m_speedEdit->clearFocus();
    SPDLOG_INFO("returnPressed: {}", m_speedEdit->text().toStdString());
    const int speed = m_speedEdit->text().toInt();
    if (speed < kLowestSpeed) {
        m_speedEdit->setText(QString::number(kLowestSpeed));
        SPDLOG_INFO("returnPressed: set to lowest speed {}", kLowestSpeed);
    } else if (speed > kHighestSpeed) {
        m_speedEdit->setText(QString::number(kHighestSpeed));
        SPDLOG_INFO("returnPressed: set to highest speed {}", kHighestSpeed);
    }
}

void KivSettingsDialog::addOthers(QVBoxLayout *page)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(newSectionTitle(QT_TRANSLATE_NOOP("KIV", "other-settings")));
    layout->addSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    m_qtRenderCheckBox = new QCheckBox(kivTr("create-qtrender-file"));
    m_qtRenderCheckBox->setStyleSheet(QStringLiteral("font-size:14px; color:#F5F5F5"));
    // Set before connecting: the handler below asks for a restart, which must not happen just
    // because the file already exists.
    m_qtRenderCheckBox->setChecked(m_viewModel->qtRenderFileExists());
    auto *tip = new QLabel(kivTr("window-splash-setting-tips"));
    tip->setStyleSheet(QStringLiteral("color:#99FFFFFF; font-size:14px"));
    // The page has no horizontal scroll bar, so a long tip has to wrap.
    tip->setWordWrap(true);
    row->addWidget(m_qtRenderCheckBox);
    row->addWidget(tip);
    row->addStretch();
    layout->addLayout(row);
    // The file itself is the setting: the box shows whether it exists, and no value goes to the
    // repository. Ticking and unticking both end in a restart request, after the file has been
    // dealt with.
    connect(m_qtRenderCheckBox, &QCheckBox::stateChanged, this, [this](int state) {
        if (state != 0) {
            m_viewModel->createQtRenderFile();
            SPDLOG_WARN("create QtRender.txt");
        } else {
            m_viewModel->removeQtRenderFile();
            SPDLOG_WARN("remove QtRender.txt");
        }
        m_viewModel->restart();
    });
    page->addWidget(widget);
}

// Brings the dialog back to its first page and reads again what may have changed since it was last
// shown. Selecting row 0 switches the page only if another row was current, so the index is set as
// well.
void KivSettingsDialog::resetView()
{
    refreshHiddenGames();
    m_menu->setCurrentRow(0);
    m_pages->setCurrentIndex(0);
    // Without the blocker, setting the box to the stored value would look like a change by the
    // player to whatever listens to it.
    const QSignalBlocker blocker(m_allowFindCheckBox);
    m_allowFindCheckBox->setChecked(ModelProvider::getModel<SettingsModel>()->isSearchable());
    m_viewModel->refreshUserSettings();
}

void KivSettingsDialog::showDialog()
{
    // When the dialog opens, the log section returns to page 0 with its notice, unless page 1 is
    // current: that one is kept across closing and opening.
    if (!isVisible() && m_logStack->currentIndex() != 1) {
        m_logNotice->setText(kivTr("the_issue_log_does_not_contain_sensitive_information"));
        m_logStack->setCurrentIndex(0);
    }
    KivDialog::showDialog();
    resetView();
}

// The list of hidden games may be different once that view returns, and resetView refreshes it.
void KivSettingsDialog::onShowHiddenGames()
{
    m_viewModel->showHiddenGames(this);
    resetView();
}

void KivSettingsDialog::watchLanguageSelector(QComboBox *selector)
{
    m_languageSelector = selector;
    selector->installEventFilter(this);
    // Only an editable combo box has a line edit. That child receives the clicks on the text
    // itself, so it needs the filter as well.
    if (selector->lineEdit())
        selector->lineEdit()->installEventFilter(this);
    connect(selector, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KivSettingsDialog::currentLanguageChanged);
}

// Writes the codes of the chosen language first and asks the player afterwards. Any answer but 0
// keeps them; 0 puts the earlier language back into the repository and the selector.
void KivSettingsDialog::currentLanguageChanged()
{
    const QStringList codes = m_languageSelector->currentData().toStringList();
    // Without a current item the data is an empty list, and the at() calls below need all three
    // entries.
    if (codes.size() != 3)
        return;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString oldLanguage = repository->language();
    const QString oldLocale = repository->locale();
    repository->setI18n(codes.at(0));
    repository->setVskI18n(codes.at(1));
    repository->setVarskI18n(codes.at(2));
    if (m_viewModel->execLanguageTip(this) != 0)
        return;
    repository->setI18n(oldLanguage);
    repository->setVskI18n(oldLocale);
    repository->setVarskI18n(oldLocale);
    // Moving the selection back would emit currentIndexChanged and run this method again, with a
    // second question.
    const QSignalBlocker blocker(m_languageSelector);
    for (int i = 0; i < m_languageSelector->count(); ++i) {
        if (m_languageSelector->itemData(i).toStringList().value(0) == oldLanguage) {
            m_languageSelector->setCurrentIndex(i);
            break;
        }
    }
}

bool KivSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the text of an editable combo box would just place the cursor; here its release
    // opens the list, and returning true keeps the event from the line edit.
    if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QLineEdit *>(watched)) {
        if (auto *combo = qobject_cast<QComboBox *>(watched->parent())) {
            combo->showPopup();
            return true;
        }
    }
    // The wheel over a combo box would change its current item, which for the language selector
    // means a language change, so the event stops here.
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched))
        return true;
    return KivDialog::eventFilter(watched, event);
}
