#include "NetworkErrorPage.h"

#include "svgbutton/KivBasePushButton.h"
#include "svgbutton/StyledPushButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initCefViewQrc()
{
    Q_INIT_RESOURCE(cefviewwidget);
}

namespace {

QFont pixelFont(int px, int weight)
{
    QFont font;
    font.setPixelSize(px);
    font.setWeight(weight);
    return font;
}

QString kivText(const char *key)
{
    return QCoreApplication::translate("KIV", key);
}

} // namespace

NetworkErrorPage::NetworkErrorPage(QWidget *parent)
    : QWidget(parent)
{
    static const bool resourcesReady = (initCefViewQrc(), true);
    Q_UNUSED(resourcesReady)
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("NetworkErrorPage"));
    setStyleSheet(QStringLiteral("#NetworkErrorPage{border:none; background: #0f1012}"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignCenter);

    auto *image = new QLabel(this);
    image->setFixedSize(131, 117);
    image->setPixmap(QPixmap(QStringLiteral(":/png/icon/empty/network_error.png"))
                         .scaled(131, 117, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(image, 0, Qt::AlignHCenter);
    layout->addItem(new QSpacerItem(25, 41, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto *title = new QLabel(kivText("network-error-title"), this);
    title->setObjectName(QStringLiteral("networkErrorTitle"));
    title->setStyleSheet(QStringLiteral("#networkErrorTitle{border: none;color: #f5f5f5;}"));
    title->setFixedSize(560, 22);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(pixelFont(14, 75));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(8);

    auto *content = new QLabel(kivText(QT_TRANSLATE_NOOP("KIV", "network-error")), this);
    content->setObjectName(QStringLiteral("networkErrorContent"));
    content->setStyleSheet(QStringLiteral("#networkErrorContent{border: none;color: #99ffffff;}"));
    content->setFixedWidth(560);
    content->setWordWrap(true);
    content->setAlignment(Qt::AlignCenter);
    content->setFont(pixelFont(14, 50));
    layout->addWidget(content, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    KivBasePushButton *retry = createStyledPushButton(1, 16, 0);
    retry->setParent(this);
    retry->setText(kivText("retry-connect"));
    layout->addWidget(retry, 0, Qt::AlignCenter);
    connect(retry, &QPushButton::clicked, this, &NetworkErrorPage::sigReconnect);
}
