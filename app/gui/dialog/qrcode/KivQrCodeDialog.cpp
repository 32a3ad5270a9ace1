#include "KivQrCodeDialog.h"

#include "ControlStyle.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

QWidget *textPage(const char *key, QPushButton *button = nullptr)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *label = new QLabel(kivTr(key), page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    if (button)
        layout->addWidget(button, 0, Qt::AlignHCenter);
    return page;
}

} // namespace

KivQrCodeDialog::KivQrCodeDialog(int gameId, const QString & /*savedAccountName*/,
                                 const QString & /*accountName*/, int /*channel*/, QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
    , m_gameId(gameId)
    , m_pages(new QStackedWidget(this))
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *again = new QPushButton(kivTr("log-in-again"));
    connect(again, &QPushButton::clicked, this, &KivQrCodeDialog::attach);
    m_pages->addWidget(textPage("qrcode-account"));
    m_pages->addWidget(textPage("authorization-successful"));
    m_pages->addWidget(textPage("login-failed", again));
    contentLayout()->addWidget(m_pages);
    showPage(0);
    QTimer::singleShot(0, this, &KivQrCodeDialog::attach);
}

KivQrCodeDialog::~KivQrCodeDialog()
{
    SPDLOG_DEBUG("~KivQrCodeDialog");
}

int KivQrCodeDialog::currentPage() const
{
    return m_pages->currentIndex();
}

int KivQrCodeDialog::centerOnCursorScreen()
{
    if (isVisible())
        return 0;
    const QPoint cursor = QCursor::pos();
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        if (area.contains(cursor)) {
            move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
            adjustSize();
            break;
        }
    }
    popIn();
    return exec();
}

void KivQrCodeDialog::showSuccessPage(int closeAfterMs)
{
    if (m_successShown)
        return;
    m_successShown = true;
    showPage(1);
    QTimer::singleShot(closeAfterMs, this, &QDialog::close);
}

void KivQrCodeDialog::showFailedPage()
{
    if (m_pages->currentIndex() != 2)
        showPage(2);
}

void KivQrCodeDialog::attach()
{
    showPage(0);
    emit onReAttached();
    emit initFinish();
}

void KivQrCodeDialog::showPage(int index)
{
    m_pages->setCurrentIndex(index);
    setFixedSize(480, 524);
}
