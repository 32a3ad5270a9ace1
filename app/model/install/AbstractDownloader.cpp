#include "AbstractDownloader.h"

#include "GameRegularModel.h"
#include "ModelProvider.h"
#include "ProcessLayer.h"

AbstractDownloader::AbstractDownloader(QObject *parent) : QObject(parent)
{
    if (const auto model = ModelProvider::getModel<GameRegularModel>())
        connect(this, &AbstractDownloader::downloadComplete, model.get(),
                &GameRegularModel::onAllTypeDownloadComplete);
}

AbstractDownloader::~AbstractDownloader() = default;
