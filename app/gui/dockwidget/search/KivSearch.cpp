/*
 * Turns typing, Enter, the search icon and focus changes into searches and into hiding the result
 * panel. The triggers meet in searchTriggered, whose handler in setupConnect passes the text and
 * the Enter flag to the view model; sigFocus hides the panel when the focus is lost. One
 * single-shot timer delays searches during typing, and Enter or a lost focus stops it and searches
 * at once. The order of steps in the key and focus handlers matters, because losing the focus
 * empties the field.
 */
#include "KivSearch.h"

#include "ControlStyle.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"

#include <QAction>
#include <QDebug>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>

#include <spdlog/spdlog.h>

KivSearch::KivSearch(QWidget *parent)
    : QLineEdit(parent)
    , m_viewModel(std::make_shared<KivSearchViewModel>(this))
{
    SPDLOG_INFO("[se] init search ui");
    setupUi();
    // The panel is made once the main window has laid out the title bar.
    QTimer::singleShot(10, Qt::VeryCoarseTimer, this, [this] { m_viewModel->createResultMenu(); });
    setupConnect();
}

KivSearch::~KivSearch()
{
    qDebug() << "~KivSearch";
}

void KivSearch::setupUi()
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setPlaceholderText(kivTr("zorva_search"));
    setFixedSize(160, 32);
    setClearButtonEnabled(false);
    m_searchAction = new QAction(QIcon(QStringLiteral(":/svg/svg/ic/ic_search_small.svg")),
                                 QString(), this);
    m_searchAction->setToolTip(kivTr("zorva_search"));
    addAction(m_searchAction, QLineEdit::LeadingPosition);
    connect(m_searchAction, &QAction::triggered, this, [this] {
        emit searchIconClicked();
        emit searchTriggered(text(), false);
    });
    m_clearAction = new QAction(QIcon(QStringLiteral(":/svg/svg/ic/ic_close.svg")), QString(), this);
    addAction(m_clearAction, QLineEdit::TrailingPosition);
    m_clearAction->setVisible(false);
    connect(m_clearAction, &QAction::triggered, this, [this] {
        SPDLOG_INFO("[se] clear btn clicked");
        clearText();
    });
    // textChanged, unlike textEdited, also fires for clear(), so the button disappears when code
    // empties the field.
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &value) { m_clearAction->setVisible(!value.isEmpty()); });
    QPalette palette = this->palette();
    // Alpha 179 is about 70% of 255. Setting the three groups keeps the placeholder the same in an
    // active window, an inactive one and a disabled field.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, QColor(255, 255, 255, 179));
    setPalette(palette);
    const QString box = QStringLiteral(
        "border: 1px solid #DC1833; background: rgba(255, 255, 255, 4%);");
    setStyleSheet(QStringLiteral("QLineEdit{color: #F5F5F5; font-size: 14px; border-radius: 4px;"
                                 " padding-left: 0px; padding-right: 0px; %1}"
                                 "QLineEdit:hover{%1} QLineEdit:focus{%1}")
                      .arg(box));
    style()->unpolish(this);
    style()->polish(this);
}

void KivSearch::setupConnect()
{
    connect(this, &KivSearch::searchTriggered, this, [this](const QString &value, bool enter) {
        SPDLOG_INFO("[se] search triggered, {}, is from enter key? {}",
                    value.toLocal8Bit().toStdString(), enter ? "yes" : "no");
        m_viewModel->onSearchTriggered(value, enter);
    });
    connect(this, &KivSearch::sigFocus, this, [this](bool in) {
        SPDLOG_INFO("[se] search {} focus", in ? "get" : "lose");
        if (!in)
            m_viewModel->hideResultMenu();
        else if (!text().isEmpty())
            emit searchTriggered(text(), false);
    });
    if (!m_inputTimer) {
        m_inputTimer = new QTimer(this);
        m_inputTimer->setSingleShot(true);
    }
    connect(m_inputTimer, &QTimer::timeout, this, &KivSearch::onTimeout);
    // textEdited fires for the user's edits only, so clear() does not start the timer. Each edit
    // restarts it: with the 300 ms delay, keys at 0, 200 and 400 ms give one timeout, at about 700
    // ms.
    connect(this, &QLineEdit::textEdited, this, [this] { m_inputTimer->start(m_inputDelay); });
}

void KivSearch::clearText()
{
    clear();
    emit cleared();
    m_viewModel->hideResultMenu();
}

void KivSearch::toHide(bool hide)
{
    SPDLOG_INFO("[se] will {} search result", hide ? "hide" : "show");
    m_viewModel->hideResultMenu();
}

void KivSearch::onTimeout()
{
    SPDLOG_INFO("[se] input timeout, {}", text().toLocal8Bit().toStdString());
    emit searchTriggered(text(), false);
}

void KivSearch::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        SPDLOG_INFO("[se] enter key pressed");
        // Left running, the timer would still be active when clearFocus leads to focusOutEvent,
        // which would search the same text again without the Enter flag.
        if (m_inputTimer->isActive()) {
            SPDLOG_INFO("[se] stop key input monitor timer");
            m_inputTimer->stop();
        }
        // The text must be sent before clearFocus, because focusOutEvent empties the field.
        emit searchTriggered(text(), true);
        SPDLOG_INFO("[se] will lose key input focus");
        emit sigFocus(false);
        clearFocus();
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        SPDLOG_INFO("[se] esc key pressed");
        // With text present Escape is used up here; with an empty field it goes on to QLineEdit.
        if (!text().isEmpty()) {
            SPDLOG_INFO("[se] will clear editor text");
            clearText();
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
    raise();
}

void KivSearch::focusInEvent(QFocusEvent *event)
{
    m_clearAction->setVisible(!text().isEmpty());
    setFixedWidth(400);
    const MainWindow *main = getMainWindow();
    // The 240 equals the width gained in going from 160 to 400, and 35 is 3 more than the field's
    // height of 32. A field whose corner maps to (900, 10) in the main window gives the anchor
    // (660, 45).
    const QPoint anchor =
        (main ? main->mapFromGlobal(mapToGlobal(QPoint(0, 0))) : QPoint()) + QPoint(-240, 35);
    SPDLOG_INFO("[se] editor focus");
    // The anchor is set before sigFocus, whose handler can start a search right away.
    m_viewModel->setMenuAnchor(anchor);
    emit sigFocus(true);
    QLineEdit::focusInEvent(event);
}

void KivSearch::focusOutEvent(QFocusEvent *event)
{
    SPDLOG_INFO("[se] editor will lose focus");
    // Text typed less than one delay ago has not been searched yet; it is sent now because the
    // field is cleared below.
    if (m_inputTimer->isActive()) {
        m_inputTimer->stop();
        emit searchTriggered(text(), false);
    }
    m_clearAction->setVisible(false);
    setFixedWidth(160);
    emit sigFocus(false);
    if (!text().isEmpty()) {
        SPDLOG_INFO("[se] foucs out, will clear editor text");
        clearText();
    }
    QLineEdit::focusOutEvent(event);
}
