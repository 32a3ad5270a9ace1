#include "RepositoryModel.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace update {

void RepositoryModel::uninit()
{
    m_settings.sync();
}

QSize RepositoryModel::defaultSize(const std::optional<QSize> &stored,
                                   const std::optional<QRect> &available)
{
    if (stored) {
        QSize size = *stored;
        if (available) {
            if (size.height() > available->height())
                size.setHeight(int(available->height() * 0.8));
            if (size.width() > available->width())
                size.setWidth(int(available->width() * 0.6));
        }
        return size;
    }
    QSize size(1080, 640);
    if (available) {
        size.setWidth(std::max(size.width(), int(available->width() * 0.6)));
        size.setHeight(std::max(size.height(), int(available->height() * 0.8)));
    }
    return size;
}

QSize RepositoryModel::windowDefaultSize() const
{
    const QString key = QStringLiteral("window/DefaultSize");
    const std::optional<QSize> stored = m_settings.contains(key)
                                            ? std::optional<QSize>(m_settings.value(key).toSize())
                                            : std::nullopt;
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return defaultSize(stored,
                       screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);
}

void RepositoryModel::removeNeedUpgrade()
{
    m_settings.remove(QStringLiteral("data/needupgrade"));
}

} // namespace update
