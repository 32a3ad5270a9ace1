#include "ControlStyle.h"

#include <QCoreApplication>
#include <QFile>

static void initControlResourcesOnce()
{
    Q_INIT_RESOURCE(control);
}

const QStringList &fontFamilies()
{
    static const QStringList families{
        QStringLiteral("Microsoft YaHei"),    QStringLiteral("Microsoft YaHei UI"),
        QStringLiteral("PingFang SC"),        QStringLiteral("Hiragino Sans GB"),
        QStringLiteral("Source Han Sans CN"), QStringLiteral("sans-serif"),
    };
    return families;
}

void initControlResources()
{
    static const bool done = (initControlResourcesOnce(), true);
    Q_UNUSED(done)
}

QString appStyleSheet()
{
    initControlResources();
    QFile file(QStringLiteral(":/qss/qss/app.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString kivTr(const char *key)
{
    return QCoreApplication::translate("KIV", key);
}
