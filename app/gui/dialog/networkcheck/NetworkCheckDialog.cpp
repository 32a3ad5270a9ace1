/*
 * Builds the network check dialog as two stacked pages, the check page with its button and item
 * list and the guide page with a web view. A click on the check button starts the view model's
 * run, which comes back through updateStatus once per row and phase; that sets the status line and
 * list height and passes the row's state on by refreshStatus. A link in a row is looked up in the
 * game's configuration by openGuideForLink, and a match opens on the guide page. The view model
 * holds a plain pointer to the dialog, which the destructor must clear.
 */
#include "NetworkCheckDialog.h"

#include "ControlStyle.h"
#include "KivMainCheckButton.h"
#include "KivNetWorkCheckScrollArea.h"
#include "SettingsArt.h"
#include "WebviewWrapper.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 610;
constexpr int kListWidth = 600;
// The list gives up 354 - 270 = 84 pixels after a run, to make room for the block with the two
// buttons below it.
constexpr int kListHeightIdle = 354;
constexpr int kListHeightDone = 270;

QPushButton *iconButton(const char *name)
{
    auto *button = new QPushButton;
    button->setObjectName(QString::fromLatin1(name));
    // Keeps the Enter key from pressing a header button, as push buttons in a dialog are otherwise
    // auto-default.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(24, 24);
    return button;
}

} // namespace

// Label looks of the dialog: text colour rgba(245, 245, 245, alpha).
QString networkCheckLabelStyle(int fontSize, int weight, double alpha)
{
    // Each arg() fills the lowest marker left, so the order of the calls matters: (14, 400, 0.7)
    // gives 14px, weight 400 and a colour ending in 0.7.
    return QStringLiteral("font-size:%1px;font-weight:%2;line-height:22px;text-align:left;"
                          "color:rgba(245, 245, 245, %3);background:transparent;")
        .arg(fontSize)
        .arg(weight)
        .arg(alpha);
}

// The view model gets `this` before the dialog is fully built; its constructor just stores the
// pointer, and calls through it begin with a run.
KivNetWorkCheckDialog::KivNetWorkCheckDialog(QWidget *parent, const ViewParams &params)
    : KivNormalDialog(parent)
    , m_params(params)
    , m_viewModel(std::make_shared<KivNetWorkCheckDialogViewModel>(this))
{
    initSettingsArt();
    setObjectName(QStringLiteral("KivNetWorkCheckDialog"));
    const auto id = m_params.constFind(QStringLiteral("gameId"));
    if (id != m_params.constEnd())
        m_gameId = id.value().toInt();
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_MouseTracking);
    setFixedSize(kWidth, kHeight);

    // The game id is known before the list is built from its configuration.
    m_viewModel->init(m_params);

    auto *centre = new QWidget;
    centre->setObjectName(QStringLiteral("centerWidget"));
    centre->setFixedSize(kWidth, kHeight);
    centre->setStyleSheet(QStringLiteral("#centerWidget{background-color: transparent;}"));
    m_pages = new QStackedLayout(centre);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(0);
    // The order fixes the indexes: the check page must be added first and the guide page second to
    // match kCheckPage and kGuidePage.
    m_pages->addWidget(buildCheckPage());
    m_pages->addWidget(buildGuidePage());
    m_pages->setCurrentIndex(kCheckPage);
    contentLayout()->addWidget(centre, 0, Qt::AlignTop);
}

// Dropping m_viewModel alone would not be enough, since a running worker holds a shared pointer of
// its own.
KivNetWorkCheckDialog::~KivNetWorkCheckDialog()
{
    // A run still going keeps the view model; its end must not reach this dialog.
    m_viewModel->clearDelegate();
}

// Callers fill the layout before it has a widget; setLayout then makes the header the parent of
// everything in it. The header also serves as a handle for dragging the dialog.
QWidget *KivNetWorkCheckDialog::buildHeader(QLayout *layout)
{
    auto *header = new QWidget;
    header->setFixedHeight(48);
    header->setLayout(layout);
    addDragWidget(header);
    return header;
}

QWidget *KivNetWorkCheckDialog::buildCheckPage()
{
    auto *page = new QWidget;
    page->setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *headerLayout = new QHBoxLayout;
    headerLayout->setAlignment(Qt::AlignTop);
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(20, 12, 12, 0);
    auto *title = new QLabel(kivTr("network_tools_title"));
    title->setStyleSheet(networkCheckLabelStyle(16, 700, 1));
    headerLayout->addWidget(title, 0, Qt::AlignLeft);
    QPushButton *close = iconButton("closeButton");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    headerLayout->addWidget(close, 0, Qt::AlignRight);
    headerLayout->addSpacing(8);
    layout->addWidget(buildHeader(headerLayout), 0, Qt::AlignTop);

    m_checkButton = new KivMainCheckButton;
    // By the time this arrives the button has already turned to its running face.
    connect(m_checkButton, &KivMainCheckButton::clicked, this,
            [this] { m_viewModel->startDetection(); });
    layout->addWidget(m_checkButton, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addSpacing(9);

    m_statusLabel = new QLabel(kivTr("network_tools_start_desc"));
    m_statusLabel->setObjectName(QStringLiteral("networkCheckStatus"));
    m_statusLabel->setTextFormat(Qt::RichText);
    m_statusLabel->setStyleSheet(networkCheckLabelStyle(14, 400, 1));
    layout->addWidget(m_statusLabel, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addSpacing(21);

    m_scrollArea = new KivNetWorkCheckScrollArea;
    // Sets the size on m_scrollArea, so the area must have been created first.
    setListHeight(kListHeightIdle);
    m_scrollArea->setWidget(buildCheckList());
    layout->addWidget(m_scrollArea, 0, Qt::AlignTop | Qt::AlignHCenter);

    m_bottomBlock = buildBottomBlock(20);
    // Stays hidden until updateStatus reports the end of a run.
    m_bottomBlock->hide();
    layout->addWidget(m_bottomBlock, 0, Qt::AlignTop);
    return page;
}

QWidget *KivNetWorkCheckDialog::buildGuidePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(20, 0, 0, 0);

    auto *headerLayout = new QHBoxLayout;
    headerLayout->setAlignment(Qt::AlignTop);
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(0, 12, 0, 0);
    QPushButton *back = iconButton("backButton");
    back->setStyleSheet(QStringLiteral(
        "#backButton{background-image:url(:/svg/svg/networkcheck/ic_back_normal.svg);"
        "background-position:center;background-repeat:no-repeat;border:none;outline:none;}"
        "#backButton:hover{background-image:url(:/svg/svg/networkcheck/ic_back_hover.svg);}"
        "#backButton:pressed{background-image:url(:/svg/svg/networkcheck/ic_back_press.svg);}"));
    // Going back just changes the page; the web view stays and is used again for the next guide.
    connect(back, &QPushButton::clicked, this, [this] { m_pages->setCurrentIndex(kCheckPage); });
    headerLayout->addWidget(back, 0, Qt::AlignLeft);
    m_guideTitle = new QLabel;
    m_guideTitle->setObjectName(QStringLiteral("guideTitle"));
    m_guideTitle->setStyleSheet(networkCheckLabelStyle(16, 700, 1));
    m_guideTitle->setFixedWidth(540);
    headerLayout->addWidget(m_guideTitle, 0, Qt::AlignLeft);
    QPushButton *close = iconButton("closeButton");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    headerLayout->addWidget(close, 0, Qt::AlignRight);
    layout->addWidget(buildHeader(headerLayout));

    // The web view (a browser of its own) is made when a guide is first shown.
    m_guideLayout = layout;
    // No margin of its own here, because this page's layout already indents by 20; the check page
    // has no indent and passes 20 instead. Both blocks so start at the same place.
    layout->addWidget(buildBottomBlock(0));
    return page;
}

// Creates the view on the first call and returns the same one afterwards. It relies on
// m_guideLayout, which buildGuidePage sets.
WebviewWrapper *KivNetWorkCheckDialog::guideView()
{
    if (!m_guideView) {
        m_guideView = new WebviewWrapper(QString());
        m_guideView->setObjectName(QStringLiteral("guideCefViewWidget"));
        m_guideView->setStyleSheet(QStringLiteral("#guideCefViewWidget{border-radius: 4px;}"));
        m_guideView->setFixedSize(kListWidth, 458);
        // Index 1 lies between the header at 0 and the bottom block, which moves from 1 to 2.
        // Header and view take 48 + 458 = 506 of the 610 pixels.
        m_guideLayout->insertWidget(1, m_guideView, 0, Qt::AlignTop);
    }
    return m_guideView;
}

// Called once per page, as a widget can have just one parent. The check page keeps its block in
// m_bottomBlock to show and hide it; the guide page's block stays visible.
QWidget *KivNetWorkCheckDialog::buildBottomBlock(int leftMargin)
{
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(leftMargin, 0, 0, 0);
    layout->addSpacing(22);
    auto *desc = new QLabel(kivTr("network_tools_browser_probe_desc"));
    desc->setStyleSheet(networkCheckLabelStyle(14, 400, 0.7));
    desc->setFixedWidth(kListWidth);
    desc->setWordWrap(true);
    layout->addWidget(desc, 0, Qt::AlignTop);
    layout->addSpacing(12);
    auto *row = new QHBoxLayout;
    row->setAlignment(Qt::AlignLeft);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto addButton = [row](const char *key, auto onClick) {
        KivBasePushButton *button = createStyledPushButton(0, 14, 1);
        button->setText(kivTr(key));
        // Two buttons and the gap fill the list's width: 292 + 16 + 292 = 600.
        button->setFixedWidth(292);
        QObject::connect(button, &QPushButton::clicked, onClick);
        row->addWidget(button, 0, Qt::AlignLeft);
    };
    // The key reaches kivTr as a variable, which the translation tools cannot read, so the macro
    // marks the literal for them.
    addButton(QT_TRANSLATE_NOOP("KIV", "network_tools_browser_probe_open"),
              [this] { m_viewModel->openBrowserProbe(); });
    row->addSpacing(16);
    addButton(QT_TRANSLATE_NOOP("KIV", "network_tools_feedback_open"),
              [this] { m_viewModel->openFeedback(); });
    layout->addLayout(row);
    return block;
}

void KivNetWorkCheckDialog::setListHeight(int height)
{
    m_scrollArea->setFixedSize(kListWidth, height);
}

// Called three times per phase, once for each row. The status line, block and list height are set
// to the same values each time; the signal is what differs, carrying the row's key and state.
void KivNetWorkCheckDialog::updateStatus(std::string stepKey, int phase, unsigned anomalyCount,
                                         std::string subStepKey)
{
    if (phase == 0) {
        m_statusLabel->setText(kivTr("network_tools_testing_desc"));
        m_bottomBlock->hide();
        setListHeight(kListHeightIdle);
        emit refreshStatus(stepKey, CurrentType::Checking, subStepKey);
        return;
    }
    // The count covers the whole run and not this row: with 2 failures all three calls write the
    // same text with "2" in it.
    m_statusLabel->setText(anomalyCount == 0
                               ? kivTr("network_tools_result_normal_desc")
                               : kivTr("network_tools_result_abnormal_desc")
                                     .arg(QString::number(anomalyCount)));
    // The row's own result comes from the view model's flags, so a row can show success while the
    // count is above 0.
    emit refreshStatus(stepKey,
                       m_viewModel->isItemPassed(stepKey) ? CurrentType::Success : CurrentType::Fail,
                       subStepKey);
    m_bottomBlock->show();
    setListHeight(kListHeightDone);
}

void KivNetWorkCheckDialog::openGuideForLink(const std::string &stepKey, const QString &link)
{
    // This copy must last as long as `step`, which is an iterator into it.
    const NetworkProbConfigData config = m_viewModel->probeConfig();
    const auto step = std::find_if(config.config.begin(), config.config.end(),
                                   [&stepKey](const NetworkProbStep &s) { return s.step_key == stepKey; });
    if (step == config.config.end())
        return;
    const std::string target = link.toStdString();
    // The link must equal the configured address character for character; one that matches no
    // guide opens nothing. The step's own guide goes first, and sub-steps are searched just when
    // the step is marked as having them.
    if (step->guide.url == target) {
        showGuide(QString::fromStdString(step->guide.title), step->guide.url);
        return;
    }
    if (!step->is_multi_steps)
        return;
    for (const NetworkProbSubStep &sub : step->sub_steps) {
        if (sub.guide.url == target) {
            showGuide(QString::fromStdString(sub.guide.title), sub.guide.url);
            return;
        }
    }
}

void KivNetWorkCheckDialog::showGuide(const QString &title, const std::string &url)
{
    // The page is turned first, then the title is set, and the web view is created last if this is
    // the first guide.
    m_pages->setCurrentIndex(kGuidePage);
    m_guideTitle->setText(title);
    // Only web pages from the server; anything else shows the public site.
    guideView()->navigateToUrl(netcheck::webPageOr(url).toString());
}

// closed() is sent after the base class has dealt with the result, and whatever that result is.
void KivNetWorkCheckDialog::done(int result)
{
    KivNormalDialog::done(result);
    emit closed();
}
