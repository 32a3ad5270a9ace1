/*
 * Cuts a text to a number of rows and builds a hover tool tip around such a text area. The cutting
 * hangs on painting: a paint reports how many lines the first paragraph was laid out in, and the
 * slot connected by setMaxRows shortens the text and fixes the height from that count. The tool
 * tip puts the text area, without a row limit, into a frameless window and filters the events of
 * its anchor. Those events start two basic timers, and timerEvent places and shows the window.
 */
#include "KivTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimerEvent>

namespace {
constexpr int kShowDelayMs = 200;
constexpr int kMaxAdjustments = 30;
} // namespace

KivTextEdit::KivTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

KivTextEdit::~KivTextEdit()
{
    qDebug() << "~KivTextEdit";
}

void KivTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    emit paint(document()->firstBlock().layout()->lineCount());
}

void KivTextEdit::setMaxRows(int rows)
{
    m_maxRows = rows;
    // The direct connection runs the slot inside paintEvent, before the emit returns. Each call
    // adds a connection, so a second call would adjust the text twice per paint.
    connect(this, &KivTextEdit::paint, this, &KivTextEdit::elidedMultiRowText,
            Qt::DirectConnection);
}

void KivTextEdit::setUnderline(bool on)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    // Merging changes only the underline style and keeps the other character properties. It covers
    // the text present at the time of the call.
    cursor.mergeCharFormat(format);
}

// With 5 lines and m_maxRows 2, the text from the start of row index 1 to the end of the paragraph
// is taken out and put back as one elided line. The paint that follows counts the lines anew and,
// with 2 left, cuts nothing.
void KivTextEdit::elidedMultiRowText(int lineCount)
{
    int shownRows = lineCount;
    if (m_maxRows < lineCount) {
        shownRows = m_maxRows;
        const QTextBlock block = document()->lastBlock();
        // The rows are counted in the first paragraph and cut in the last: with several
        // paragraphs the last one may have no such row, and the height alone cuts the text.
        const QTextLine row = block.layout()->lineAt(m_maxRows - 1);
        if (row.isValid()) {
            QTextCursor cursor(block);
            // textStart() counts from the start of the block but the cursor from the start of the
            // document, so the block position is added.
            cursor.setPosition(block.position() + row.textStart());
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            const QString rest = cursor.selectedText();
            cursor.removeSelectedText();
            const QFontMetrics metrics(font());
            // Three dot widths and the paragraph indent stay free so that the elided text keeps to
            // its row: width 300, a dot of 4 and no indent leave 288 pixels.
            const int available = int(width() - 3 * metrics.horizontalAdvance(QLatin1Char('.'))
                                      - block.blockFormat().textIndent());
            cursor.insertText(metrics.elidedText(rest, Qt::ElideRight, available));
        }
    }
    // A layout without lines leaves the height alone, which avoids a division by zero. Three uncut
    // lines in a document 60 high give 60 / 3 * 3 = 60.
    if (lineCount > 0)
        setFixedHeight(int(document()->size().height() / lineCount * shownRows));

    // Changing the text or the height brings on another paint and so another call. The counter
    // breaks this circle by disconnecting the slot; a text set after that is no longer shortened.
    const int count = property("PaintCount").toInt() + 1;
    setProperty("PaintCount", count);
    if (count > kMaxAdjustments)
        disconnect(this, &KivTextEdit::paint, this, &KivTextEdit::elidedMultiRowText);

    QScrollBar *bar = verticalScrollBar();
    bar->setValue((bar->maximum() + bar->minimum()) / 2);
}

// The window gets no parent, so the destroyed signal of the anchor is what deletes it. With a null
// anchor the creator has to delete it, and no hover events arrive.
KivToolTip::KivToolTip(QObject *anchor, const QString &text, bool autoHeight)
    : m_body(new KivTextEdit)
{
    QFont font;
    font.setPixelSize(12);
    // A text 100 pixels wide gives a tip of 120; one of 400 is held at 330 and has to wrap.
    const int width = qMin(QFontMetrics(font).horizontalAdvance(text) + 20, 330);
    setFixedWidth(width);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_body);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setReadOnly(true);
    m_body->setTextInteractionFlags(Qt::NoTextInteraction);
    // Wrap width, font and text must all be set before the document height is read below, because
    // together they decide the number of lines.
    m_body->document()->setTextWidth(width);
    m_body->setFont(font);
    m_body->setPlainText(text);
    m_body->setAlignment(Qt::AlignCenter);
    m_body->setObjectName(QStringLiteral("tooltip"));
    m_body->setStyleSheet(QStringLiteral(
        "#tooltip{padding-left: 4px; padding-right: 4px; padding-top: 2px;"
        "border: 1px solid #535356; border-radius: 4px; background-color: #3F414B;"
        "color: #FFFFFF;}"));
    // A document 18 high gives 22 and is raised to 26, one of 50 gives 54. Without autoHeight the
    // tip is 30 high whatever the text.
    m_body->setFixedHeight(autoHeight ? qMax(int(m_body->document()->size().height() + 4), 26)
                                      : 30);
    m_body->viewport()->setCursor(Qt::ArrowCursor);

    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();

    if (anchor) {
        m_anchor = anchor;
        anchor->installEventFilter(this);
        if (anchor->isWidgetType())
            static_cast<QWidget *>(anchor)->setMouseTracking(true);
        connect(anchor, &QObject::destroyed, this, &QObject::deleteLater);
    }
}

KivToolTip::~KivToolTip() = default;

void KivToolTip::setFollowCursor(bool follow)
{
    m_followCursor = follow;
}

bool KivToolTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_anchor) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
            hide();
            // The zero timer also stops a show timer still running, so a pointer that leaves
            // before the delay is over does not bring up the tip.
            if (!m_hideTimer.isActive())
                m_hideTimer.start(0, this);
            break;
        case QEvent::Enter:
            if (m_anchor->isWidgetType())
                m_pos = static_cast<QWidget *>(m_anchor.data())->mapToGlobal(QPoint(0, 0));
            if (!m_showTimer.isActive())
                m_showTimer.start(kShowDelayMs, this);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KivToolTip::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_showTimer.timerId()) {
        m_showTimer.stop();
        if (!m_hideTimer.isActive() && isHidden()) {
            // The cursor position replaces the one taken on Enter. A cursor at (100, 200) puts the
            // tip at (100, 227); an anchor widget whose corner is there puts it at (100, 230).
            if (m_followCursor)
                m_pos = QCursor::pos() - QPoint(0, 3);
            m_pos.ry() += 30;
            move(m_pos);
            show();
        }
    } else if (event->timerId() == m_hideTimer.timerId()) {
        m_showTimer.stop();
        m_hideTimer.stop();
        if (!isHidden())
            hide();
    } else {
        QWidget::timerEvent(event);
    }
}

void KivToolTip::resizeEvent(QResizeEvent *event)
{
    if (!m_showTimer.isActive())
        m_showTimer.start(kShowDelayMs, this);
    QWidget::resizeEvent(event);
}
