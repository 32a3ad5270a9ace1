#include "SignInButtons.h"

#include "ControlStyle.h"
#include "Downloader.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

QLabel *newRowText(const QString &text, int pixelSize, const QString &colour)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-size: %1px; font-weight: 400; color: %2; "
                                        "background: transparent;")
                             .arg(pixelSize)
                             .arg(colour));
    return label;
}

} // namespace

const QStringList &KivChannelLoginButton::channelKeys()
{
    static const QStringList keys{
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner01_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner02_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner03_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner04_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner05_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner06_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner07_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner08_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner09_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner10_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "partner11_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "orlimar_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "normal_channel")),
        QStringLiteral(QT_TRANSLATE_NOOP("KIV", "orlimar_light_channel")),
    };
    return keys;
}

KivChannelLoginButton::KivChannelLoginButton(int channelIndex, const QString &text, bool remembered,
                                             QWidget *parent)
    : KivBasePushButton(parent)
    , m_channelIndex(channelIndex)
    , m_text(text)
    , m_remembered(remembered)
{
    const QStringList &keys = channelKeys();
    const bool known = channelIndex >= 0 && channelIndex < keys.size();
    if (text.isEmpty() && known)
        m_text = kivTr(keys.at(channelIndex).toUtf8().constData());

    setObjectName(QStringLiteral("KivChannelLoginButton"));
    setStyleSheet(
        QStringLiteral("#KivChannelLoginButton{border: 1px solid rgba(255, 255, 255, 0.08); "
                       "background: rgba(255, 255, 255, 0.08);}"
                       "#KivChannelLoginButton:hover{background: rgba(255, 255, 255, 0.12);}"
                       "#KivChannelLoginButton:pressed{background: rgba(255, 255, 255, 0.2);}"));
    setFixedSize(316, 72);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(10);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_iconLabel = new QLabel(this);
    if (known) {
        m_iconLabel->setStyleSheet(QStringLiteral("border-image: url(:/svg/svg/qrcode/%1.svg);")
                                       .arg(keys.at(channelIndex)));
    }
    m_iconLabel->setFixedSize(remembered ? QSize(48, 48) : QSize(32, 32));
    row->addWidget(m_iconLabel);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    m_nameLabel = newRowText(m_text, 14, QStringLiteral("rgba(245, 245, 245, 100%)"));
    m_nameLabel->setFixedSize(204, 22);
    texts->addWidget(m_nameLabel, 33);
    if (remembered) {
        QLabel *hint = newRowText(kivTr("last_remember_account"), 12,
                                  QStringLiteral("rgba(255, 255, 255, 50%)"));
        hint->setFixedSize(hint->sizeHint().width(), 18);
        texts->addWidget(hint, 33);
    }
    row->addLayout(texts);

    if (remembered) {
        auto *remove = new QPushButton;
        remove->setObjectName(QStringLiteral("deleteAccountPushButton"));
        remove->setAutoDefault(false);
        remove->setDefault(false);
        remove->setFocusPolicy(Qt::NoFocus);
        remove->setStyleSheet(QStringLiteral(
            "#deleteAccountPushButton{width: 24px; height: 24px; border: none; "
            "image: url(:/svg/svg/qrcode/account_delete_normal.svg);}"
            "#deleteAccountPushButton:hover{image: url(:/svg/svg/qrcode/account_delete_hover.svg);}"
            "#deleteAccountPushButton:pressed{"
            "image: url(:/svg/svg/qrcode/account_delete_press.svg);}"));
        row->addWidget(remove);
        connect(remove, &QPushButton::clicked, this,
                &KivChannelLoginButton::deleteAccountButtonClicked);
    }
}

KivChannelLoginButton::~KivChannelLoginButton() = default;

void KivChannelLoginButton::setText(const QString &text)
{
    m_text = text;
    m_nameLabel->setText(text);
}

void KivChannelLoginButton::setIconUrl(const QString &url)
{
    if (url.isEmpty())
        return;
    auto *downloader = new Util::Net::Downloader;
    // The row receives the result: one that arrives after the row is gone is dropped.
    connect(downloader, &Util::Net::Downloader::finishSig, this,
            &KivChannelLoginButton::onIconDownloaded);
    downloader->download(url.toStdString(), false);
}

void KivChannelLoginButton::onIconDownloaded(bool ok, const std::string &url,
                                             const std::string &content)
{
    Q_UNUSED(url)
    if (!m_iconLabel || !ok)
        return;
    const QImage image
        = QImage::fromData(reinterpret_cast<const uchar *>(content.data()), int(content.size()));
    if (image.isNull())
        return;
    m_iconLabel->setStyleSheet(QString());
    m_iconLabel->setPixmap(QPixmap::fromImage(
        image.scaled(m_iconLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

KivSelfDrawPushButton::KivSelfDrawPushButton(int width, const QString &text, QWidget *parent)
    : QPushButton(parent)
    , m_text(text)
{
    m_font.setFamily(QStringLiteral("Microsoft YaHei UI"));
    m_font.setPixelSize(14);
    setFlat(true);
    setFocusPolicy(Qt::ClickFocus);
    setFixedSize(width, 32);
    const QFontMetrics metrics(m_font);
    const int available = width - 2 * m_padding;
    m_shownText = metrics.horizontalAdvance(m_text) > available
                      ? metrics.elidedText(m_text, Qt::ElideRight, available)
                      : m_text;
    if (m_shownText != m_text)
        setToolTip(m_text);
}

KivSelfDrawPushButton::~KivSelfDrawPushButton() = default;

bool KivSelfDrawPushButton::event(QEvent *event)
{
    bool changed = true;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_state = 2;
        break;
    case QEvent::MouseButtonRelease: {
        // Where the pointer was released, in the parent's coordinates.
        const QWidget *parent = parentWidget();
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPos();
        m_state = parent && geometry().contains(parent->mapFromGlobal(at)) ? 1 : 0;
        break;
    }
    case QEvent::Enter:
        m_state = 1;
        break;
    case QEvent::Leave:
        m_state = 0;
        break;
    default:
        changed = false;
        break;
    }
    if (changed)
        update();
    return QPushButton::event(event);
}

void KivSelfDrawPushButton::paintEvent(QPaintEvent *)
{
    static const QColor fills[]
        = {Qt::transparent, QColor(255, 255, 255, 31), QColor(255, 255, 255, 51)};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 76), 1));
    painter.setBrush(fills[qBound(0, m_state, 2)]);
    painter.drawRoundedRect(rect(), 4, 4);
    painter.setFont(m_font);
    painter.setPen(QPen(QColor(245, 245, 245), 1, Qt::SolidLine));
    painter.drawText(QRect(m_padding, 0, width() - 2 * m_padding, height()), Qt::AlignCenter,
                     m_shownText);
}
