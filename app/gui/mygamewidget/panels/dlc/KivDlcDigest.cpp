/*
 * Builds one fixed-height DLC card and redraws its state button as the download moves on. The
 * constructor lays out the picture, the text and the menu button, wires the clicks and ends with
 * the view model's init(), which calls back into setState() at once. From then on a click goes to
 * the view model together with the current state, and the view model answers model signals through
 * setState() and updateProgress(). The last percentage shown is kept here, so that a paused or
 * resumed card can show it again.
 */
#include "KivDlcDigest.h"

#include "KivLogoWidget.h"

#include "ControlStyle.h"
#include "KivLabels.h"
#include "KivTextEdit.h"
#include "LayoutUtil.h"
#include "svgbutton/KivButtons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QVBoxLayout>

namespace {

// The name: at most three rows of plain text, line height 17, no frame margins.
KivTextEdit *newName(const std::string &name)
{
    auto *edit = new KivTextEdit;
    edit->setMaxRows(3);
    edit->setStyleSheet(
        KivDigestBase::textStyle(QStringLiteral("none"), 14, 400, QStringLiteral("#F5F5F5")));
    // The text goes in before the formats: setPlainText() rebuilds the document, so margins and
    // line height set earlier would be lost.
    edit->setPlainText(QString::fromStdString(name));
    QTextDocument *document = edit->document();
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    document->rootFrame()->setFrameFormat(frame);
    QTextBlockFormat block;
    block.setLineHeight(17, QTextBlockFormat::FixedHeight);
    block.setTopMargin(0);
    block.setBottomMargin(0);
    QTextCursor cursor(document);
    // mergeBlockFormat() changes only the selected blocks, and a name with line breaks has
    // several, so the whole document is selected first.
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(block);
    edit->setProperty("PaintCount", 0);
    return edit;
}

} // namespace

KivDlcDigest::KivDlcDigest(AppDlcEntry dlc, QWidget *parent)
    : KivDigestBase(parent)
    , m_dlc(std::move(dlc))
    , m_separator(new QLabel(this))
    , m_logo(new KivLogoWidget(nullptr, {}))
    , m_stateButton(new KivDlcStateButton)
    , m_moreButton(new KivDlcMoreButton)
    , m_viewModel(std::make_shared<KivDlcDigestViewModel>(this))
{
    setProperty("GAME_ID", m_dlc.app_id);
    setProperty("GAME_CONTENT_ID", m_dlc.app_content_id);
    setFixedHeight(108);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *row = new QWidget(this);
    outer->addWidget(row);
    // The separator keeps its room in the layout while hidden, so hiding it does not move the row
    // above.
    Util::setRetainSizeWhenHidden(m_separator, true);
    m_separator->setStyleSheet(QStringLiteral("background: rgba(255,255,255,12%);"));
    m_separator->setFixedSize(440, 1);
    outer->addWidget(m_separator, 0, Qt::AlignHCenter | Qt::AlignBottom);

    auto *columns = new QHBoxLayout(row);
    columns->setContentsMargins(20, 12, 20, 12);
    columns->setSpacing(16);
    auto *picture = new QWidget(row);
    picture->setFixedWidth(150);
    auto *text = new QWidget(row);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *more = new QWidget(row);
    more->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    columns->addWidget(picture);
    columns->addWidget(text);
    columns->addWidget(more);

    auto *pictureLayout = new QVBoxLayout(picture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_logo->setMaskRadius(2, 1.0f);
    m_logo->setLogoLabel(QSize(150, 84), Qt::AlignHCenter | Qt::AlignBottom, 4);
    // Without a thumbnail updateLogo() is skipped; the mask label gets the failed-image picture in
    // either case.
    if (!m_dlc.thumbnail.empty())
        m_logo->updateLogo(m_dlc.thumbnail);
    m_logo->maskLabel()->setAlignment(Qt::AlignHCenter);
    m_logo->maskLabel()->setPixmap(
        QPixmap(QStringLiteral(":/svg/svg/notification/image_failed.svg"))
            .scaled(m_logo->maskLabel()->size(), Qt::IgnoreAspectRatio));
    pictureLayout->addWidget(m_logo);

    auto *textLayout = new QVBoxLayout(text);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(8);
    textLayout->addWidget(newName(m_dlc.display_name));
    textLayout->addItem(Util::createVSpacer(25));
    m_stateButton->resize(1, 1);
    textLayout->addWidget(m_stateButton, 0, Qt::AlignLeft);

    auto *moreLayout = new QVBoxLayout(more);
    moreLayout->setContentsMargins(0, 0, 0, 0);
    moreLayout->setSpacing(0);
    moreLayout->setAlignment(Qt::AlignTop);
    moreLayout->addWidget(m_moreButton);

    // Both buttons report their events to this card, whose eventFilter() switches the cursor.
    m_stateButton->installEventFilter(this);
    m_moreButton->installEventFilter(this);
    // state() is read when the click happens, not when the connection is made, so the view model
    // acts on the state the card has at that moment.
    connect(m_stateButton, &QPushButton::clicked, this,
            [this] { m_viewModel->onStateButtonClicked(state(), m_dlc.app_content_id); });
    connect(m_moreButton, &QPushButton::clicked, this, [this] {
        m_viewModel->showMoreMenu(m_moreButton->mapToGlobal(QPoint(0, 0)) + QPoint(20, 28));
    });
    // This comes last because init() calls setState() before it returns, and setState() needs the
    // state button and m_viewModel. The ids travel as strings and are turned back into numbers
    // there.
    m_viewModel->init({{QStringLiteral("gameId"), QString::number(m_dlc.app_id)},
                       {QStringLiteral("gameContentId"), QString::number(m_dlc.app_content_id)}});
}

KivDlcDigest::~KivDlcDigest() = default;

void KivDlcDigest::setSeparatorHidden(bool hidden)
{
    m_separator->setHidden(hidden);
}

bool KivDlcDigest::isSeparatorHidden() const
{
    // isHidden() tells whether the separator itself was hidden. Unlike a negated isVisible(), it
    // stays false when merely the card or a parent is off screen.
    return m_separator->isHidden();
}

// The icon argument is the middle of a resource name: "play" loads :/svg/svg/download/ic_play.svg.
void KivDlcDigest::showButtonText(const QString &text, const char *icon)
{
    m_stateButton->setText(text);
    m_stateButton->setIcon(
        QIcon(QStringLiteral(":/svg/svg/download/ic_%1.svg").arg(QLatin1String(icon))));
    m_stateButton->resize(QSize());
}

void KivDlcDigest::setState(int state)
{
    m_state = static_cast<DlcCardState>(state);
    // The view model keeps its own installed flag, which decides whether the rows of the "more"
    // menu are visible, so it is updated with each state.
    m_viewModel->setInstalled(m_state == DlcCardState::Installed);
    const QString percent = QString::number(m_lastPercent);
    switch (m_state) {
    case DlcCardState::NotInstalled:
        showButtonText(kivTr("install"), "download");
        break;
    case DlcCardState::Downloading:
        showButtonText(QStringLiteral("%1 %2%").arg(kivTr("installed"), percent), "downloading");
        break;
    case DlcCardState::Paused:
        // Both values go into one arg() call, so a percent sign in the translated text cannot be
        // taken for a placeholder. With m_lastPercent at 45 the text ends in "45%".
        showButtonText(QStringLiteral("%1 %2%").arg(kivTr("download-pause"), percent),
                       "download_pause");
        break;
    case DlcCardState::Installed:
        // The final report of 100 has just left 100 here; back at 0, a download after an uninstall
        // does not begin with that old number.
        m_lastPercent = 0;
        showButtonText(kivTr("dlc-start"), "play");
        break;
    }
}

void KivDlcDigest::updateProgress(const QString &percent, const QString &, const QString &)
{
    // A report that comes in while the card is paused or not installed must not overwrite the
    // button's text.
    if (m_state != DlcCardState::Downloading)
        return;
    m_stateButton->setText(kivTr("installed") + QStringLiteral(" %1%").arg(percent));
    m_stateButton->resize(QSize());
    m_lastPercent = percent.toInt();
}

QWidget *KivDlcDigest::parentWidget() const
{
    // The name exists in QWidget and in the delegate interface. This override serves the delegate,
    // and the qualified call is needed because a plain parentWidget() would call itself without
    // end.
    return QWidget::parentWidget();
}

bool KivDlcDigest::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QPushButton *>(watched)) {
        if (event->type() == QEvent::Enter) {
            setCursor(Qt::PointingHandCursor);
            // Returning true ends the event here, so the button's own enter and leave handlers do
            // not run. The cursor is set on the card, and unsetCursor() takes it back on leaving.
            // Other events go to the base class.
            return true;
        }
        if (event->type() == QEvent::Leave) {
            unsetCursor();
            return true;
        }
    }
    return KivDigestBase::eventFilter(watched, event);
}
