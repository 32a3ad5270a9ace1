#include "KivNormalDialog.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

KivNormalDialog::KivNormalDialog(QWidget *parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    installEventFilter(this);

    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("BkWidget"));
    background->setStyleSheet(QStringLiteral(
        "QWidget#BkWidget{background-color: rgba(36, 37, 41, 1); border: 1px solid rgba(70, 70, "
        "73, 1); border-radius: 4px;}"));
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(background);

    m_contentLayout = new QVBoxLayout(background);
    m_contentLayout->setAlignment(Qt::AlignTop);
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
}

void KivNormalDialog::addDragWidget(QWidget *widget)
{
    widget->installEventFilter(this);
    m_dragWidgets.append(widget);
}

QPoint KivNormalDialog::centredOver(const QRect &parent, const QSize &size)
{
    return QPoint(parent.left() + (parent.width() - size.width() - 39) / 2,
                  parent.top() + (parent.height() - size.height() + 63) / 2);
}

int KivNormalDialog::exec()
{
    const KivMainViewManager *views = KivMainViewManager::current();
    if (views && qobject_cast<MainWindow *>(views->mainWindow()) && parentWidget())
        move(centredOver(parentWidget()->geometry(), size()));
    return QDialog::exec();
}

bool KivNormalDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool dragWidget = m_dragWidgets.contains(qobject_cast<QWidget *>(watched));
    if (event->type() == QEvent::KeyPress && (watched == this || dragWidget)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
        return true;
    if (!dragWidget)
        return QDialog::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        m_dragging = true;
        m_pressGlobal = mouse->globalPos();
        m_pressCorner = frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton))
            break;
        if (m_dragging)
            move(m_pressCorner + mouse->globalPos() - m_pressGlobal);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        m_dragging = false;
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
