#include "KivGameItemWidget.h"

#include "PictureFetch.h"

#include <QDebug>
#include <QFontMetrics>
#include <QIcon>

namespace {

const char kLoadingIcon[] = ":/svg/game/svg/mygame/ic_game_loading.svg";
const char kErrorIcon[] = ":/svg/game/svg/mygame/ic_game_error.svg";

// The icon, the margins and the text's own padding beside the text's width.
constexpr int kWidthBesideText = 44;

} // namespace

KivGameItemWidget::KivGameItemWidget(const GameItemInfo &record, QWidget *parent,
                                     const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_record(record)
{
    setObjectName(QStringLiteral("KivGameItemWidget"));
    setContentsMargins(8, 0, 6, 0);
    applyCheckedStyle(false);
    setIconSize(QSize(24, 24));
    setCheckable(true);
    setIcon(QIcon(QString::fromLatin1(kLoadingIcon)));
    if (!m_record.iconUrl.isEmpty())
        fetchPicture(m_record.iconUrl.toStdString(), this, &KivGameItemWidget::onIconDownloaded);
}

KivGameItemWidget::~KivGameItemWidget()
{
    qDebug() << "~KivGameItemWidget";
}

void KivGameItemWidget::setGameName(const QString &name)
{
    setText(name.isEmpty() ? name : QStringLiteral("  %1").arg(name));
}

void KivGameItemWidget::applyCheckedStyle(bool checked)
{
    if (checked) {
        setStyleSheet(QStringLiteral(
            "#KivGameItemWidget{background:qlineargradient(spread:pad,x1:0,y1:0,x2:1,y2:0,"
            "stop:0 rgba(255,255,255,0.3),stop:0.9 rgba(255,255,255,0.4));border-radius:4px;"
            "border:none;font-size:12px;color:rgba(255,255,255,90%);}"
            "QPushButton{padding:8px;}"));
    } else {
        setStyleSheet(QStringLiteral(
            "#KivGameItemWidget{background:transparent;font-size:12px;border-radius:0px;"
            "border-style:none;color:rgba(255,255,255,90%);}"
            "QPushButton{padding:8px;}"
            "#KivGameItemWidget:hover{background:rgba(255,255,255,0.2);border-radius:4px;}"));
    }
}

int KivGameItemWidget::widthHint()
{
    if (m_widthHint == 0) {
        ensurePolished();
        m_widthHint = fontMetrics().horizontalAdvance(text()) + kWidthBesideText;
    }
    return m_widthHint;
}

void KivGameItemWidget::onIconDownloaded(bool success, std::string url, std::string out_content)
{
    QPixmap picture;
    if (success && decodePicture(out_content, picture)) {
        setIcon(QIcon(picture));
        Util::Net::DownloadCache::instance()->downloadToFile(url, out_content);
    } else {
        setIcon(QIcon(QString::fromLatin1(kErrorIcon)));
    }
}

void KivGameItemWidget::checkStateSet()
{
    KivBasePushButton::checkStateSet();
    applyCheckedStyle(isChecked());
}
