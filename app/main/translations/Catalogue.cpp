#include "Catalogue.h"

#include <QDir>
#include <QStringList>
#include <QtGlobal>

void initCatalogueResources()
{
    Q_INIT_RESOURCE(translations);
}

bool catalogueHas(const QString &code)
{
    static const QStringList files = [] {
        initCatalogueResources();
        return QDir(QStringLiteral(":/translate")).entryList(QDir::Files);
    }();
    return files.contains(code + QStringLiteral(".qm"));
}
