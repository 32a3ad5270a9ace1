#include "DialogBase.h"

#include "KivMainViewManager.h"
#include "LinkOpener.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr char kTitleStyle[] = "#dialogTitleLabel{font-size: %1px; font-weight: bold; color: "
                               "white; background: transparent;}";
constexpr char kLogoMaskImage[] = ":/png/icon/logo/logo_game_krvale_modal_mask.png";
constexpr char kFramedPanelStyle[]
    = "#dialogBackgroundWidget{border-image: url(:/kestrune/icon/kestrune/setting/background.png) "
      "2 2 2 2 stretch stretch; border-width: 2px;}"
      "#closeButton{min-width: 38px; max-width: 38px; min-height: 29px; max-height: 29px; "
      "border: none; image: url(:/kestrune/icon/kestrune/setting/back_normal.png);}"
      "#closeButton:hover{image: url(:/kestrune/icon/kestrune/setting/back_hover.png);}"
      "#closeButton:pressed{image: url(:/kestrune/icon/kestrune/setting/back_pressed.png);}";
constexpr int kLogoGameId = 37;
constexpr int kIconTitleWidth = 380;
constexpr char kLinkStyle[] = "style='color:#42A9FF;'";
constexpr char kHoveredLinkStyle[] = "style='color:#1B91FF;'";
// The stock style a button was made with.
constexpr char kButtonStyleProperty[] = "buttonStyle";

// Rich when any line reads as rich text: a link may follow a line break.
bool isRichText(const QString &text)
{
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const QStringRef &line) { return Qt::mightBeRichText(line.toString()); });
}

} // namespace

QHBoxLayout *newHBoxLayout()
{
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QVBoxLayout *newVBoxLayout()
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// ---- DialogBase ----

DialogBase::DialogBase(QWidget *parent, int titleFontSize, int titleBarHeight,
                       const QMargins &titleMargins, Qt::Alignment titleAlignment,
                       MainWindow *mainWindow, bool fitToMainWindow)
    : DialogBase(parent, titleFontSize, titleBarHeight, titleMargins, titleAlignment, mainWindow,
                 fitToMainWindow, Look::Flat)
{}

DialogBase::DialogBase(QWidget *parent, int titleFontSize, int titleBarHeight,
                       const QMargins &titleMargins, Qt::Alignment titleAlignment,
                       MainWindow *mainWindow, bool fitToMainWindow, Look look)
    : QDialog(parent)
    , m_frame(this,
              {titleFontSize, titleBarHeight, titleMargins, titleAlignment,
               QString::fromLatin1(kTitleStyle)},
              parent == nullptr)
    , m_overlay(new QWidget(this))
    , m_logoMask(new QLabel(this))
    , m_mainWindow(mainWindow)
    , m_fitToMainWindow(fitToMainWindow)
{
    if (m_mainWindow && m_fitToMainWindow)
        setFixedSize(m_mainWindow->contentGeometry().size());
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::WindowModal);

    QVBoxLayout *layout = newVBoxLayout();
    setLayout(layout);
    m_overlay->setObjectName(QStringLiteral("dialogEffectBackground"));
    m_overlay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_overlay->setStyleSheet(QStringLiteral("#dialogEffectBackground{ background: %1; }")
                                 .arg(parent && m_fitToMainWindow ? QStringLiteral("#B2000000")
                                                                  : QStringLiteral("transparent")));
    layout->addWidget(m_overlay);

    m_logoMask->setGeometry(-1, -1, 418, 111);
    m_logoMask->setPixmap(
        QPixmap(QString::fromLatin1(kLogoMaskImage))
            .scaled(m_logoMask->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_logoMask->hide();

    QVBoxLayout *overlayLayout = newVBoxLayout();
    m_overlay->setLayout(overlayLayout);
    auto *panel = new QWidget(m_overlay);
    panel->setObjectName(QStringLiteral("dialogBackgroundWidget"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(look == Look::Flat
                             ? QStringLiteral("#dialogBackgroundWidget{background: #1F1F21}")
                             : QString::fromLatin1(kFramedPanelStyle));
    overlayLayout->addWidget(panel, 0, Qt::AlignCenter);
    m_frame.build(panel);

    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigPassiveLogout, this,
                &DialogBase::onPassiveLogout, Qt::DirectConnection);
}

DialogBase::~DialogBase()
{
    qDebug("~DialogBase");
}

void DialogBase::showDialog()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const bool logoShown = repository && repository->lastGameId() == kLogoGameId && games
                           && games->isRolledUp() && m_mainWindow
                           && m_mainWindow->isLogoPanelShown();
    m_logoMask->setVisible(logoShown);
    if (logoShown)
        m_logoMask->raise();

    if (m_mainWindow && m_fitToMainWindow) {
        const QRect area = m_mainWindow->contentGeometry();
        setFixedSize(area.size());
        move(area.x() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    show();
    raise();
    if (QWidget *owner = parentWidget()) {
        owner->setWindowState((owner->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        owner->show();
        owner->activateWindow();
    }
}

void DialogBase::open()
{
    showDialog();
    QDialog::open();
}

int DialogBase::exec()
{
    showDialog();
    return QDialog::exec();
}

void DialogBase::onPassiveLogout()
{
    reject();
}

void DialogBase::setTitle(const QString &text)
{
    m_frame.setTitle(text);
}

void DialogBase::setTitleWithoutClose(const QString &text)
{
    m_frame.setTitleWithoutClose(text);
}

void DialogBase::setContentWidth(int width)
{
    m_frame.panel()->setFixedWidth(width);
}

void DialogBase::setContentHeight(int height)
{
    m_frame.panel()->setFixedHeight(height);
}

void DialogBase::mousePressEvent(QMouseEvent *event)
{
    m_frame.mousePress(event);
}

void DialogBase::mouseReleaseEvent(QMouseEvent *event)
{
    m_frame.mouseRelease(event);
}

void DialogBase::mouseMoveEvent(QMouseEvent *event)
{
    m_frame.mouseMove(event);
}

// ---- MessageDialogBase ----

MessageDialogBase::MessageDialogBase(QWidget *parent, bool fitToMainWindow, bool hasButtonRow)
    : DialogBase(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft, getMainWindow(),
                 fitToMainWindow)
    , m_bodyLayout(newVBoxLayout())
    , m_hasButtonRow(hasButtonRow)
{
    m_bodyLayout->setContentsMargins(20, 8, 20, 8);
    contentLayout()->addLayout(m_bodyLayout, 1);
    if (m_hasButtonRow) {
        auto *row = new QWidget(panel());
        row->setFixedHeight(72);
        m_buttonRow = new QHBoxLayout(row);
        m_buttonRow->setContentsMargins(20, 20, 20, 20);
        m_buttonRow->setSpacing(12);
        m_buttonRow->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        contentLayout()->addWidget(row);
    }
}

MessageDialogBase::~MessageDialogBase()
{
    qDebug("~MessageBoxBase");
}

void MessageDialogBase::setIconTitle(const QString &iconPath, const QString &text)
{
    frame().setIconTitle(iconPath, text, kIconTitleWidth);
}

QPushButton *MessageDialogBase::addButton(int style, const QString &text)
{
    if (!m_hasButtonRow)
        return nullptr;
    KivBasePushButton *button = createStyledPushButton(style, 14, 1);
    button->setText(text);
    button->setProperty(kButtonStyleProperty, style);
    m_buttonRow->addWidget(button);
    return button;
}

QPushButton *MessageDialogBase::addConfirmButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    if (button)
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

QPushButton *MessageDialogBase::addCancelButton(int style, const QString &text)
{
    QPushButton *button = addButton(style, text);
    if (button)
        connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

// ---- TextDialogBase ----

TextDialogBase::TextDialogBase(QWidget *parent, bool fitToMainWindow)
    : MessageDialogBase(parent, fitToMainWindow, true)
    , m_text(new QLabel(panel()))
    , m_fitToMainWindow(fitToMainWindow)
{
    setContentWidth(kWidth);
    setMinimumHeight(kMinimumHeight);
    QVBoxLayout *textLayout = newVBoxLayout();
    textLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bodyLayout()->addLayout(textLayout);

    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Links go to the link opener, never straight to the desktop.
    m_text->setOpenExternalLinks(false);
    m_text->setFixedWidth(440);
    m_text->setMargin(1);
    QFont font = m_text->font();
    font.setPixelSize(14);
    m_text->setFont(font);
    m_text->setStyleSheet(
        QStringLiteral("background: transparent; border: none; color: rgba(255,255,255,90%);"));
    textLayout->addWidget(m_text);
    connect(m_text, &QLabel::linkActivated, this,
            [](const QString &link) { Util::openExternalLink(QUrl(link)); });
    connect(m_text, &QLabel::linkHovered, this, &TextDialogBase::onLinkHovered);
}

TextDialogBase::~TextDialogBase()
{
    qDebug("~TextDialogBase");
}

void TextDialogBase::setText(const QString &text)
{
    // A plain text keeps its line breaks, which rich text would fold into spaces.
    m_text->setTextFormat(isRichText(text) ? Qt::RichText : Qt::PlainText);
    m_text->setText(text);
}

QString TextDialogBase::text() const
{
    return m_text->text();
}

void TextDialogBase::onLinkHovered(const QString &link)
{
    QString text = m_text->text();
    if (link.isEmpty()) {
        text.replace(QLatin1String(kHoveredLinkStyle), QLatin1String(kLinkStyle));
        m_text->setCursor(Qt::ArrowCursor);
    } else {
        text.replace(QLatin1String(kLinkStyle), QLatin1String(kHoveredLinkStyle));
        m_text->setCursor(Qt::PointingHandCursor);
    }
    m_text->setText(text);
}
