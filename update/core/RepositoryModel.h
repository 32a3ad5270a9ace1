// The updater's own small store: QSettings() under the updater's names
// ($XDG_CONFIG_HOME/ZorvaGames/ZorvaGamesUpdate.ini), not the client's store. It only reads
// "window/DefaultSize" and removes "data/needupgrade".
#pragma once

#include "Model.h"

#include <QObject>
#include <QRect>
#include <QSettings>
#include <QSize>

#include <optional>

namespace update {

class RepositoryModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 1;

    void init() override {}
    // Writes pending changes.
    void uninit() override;

    QString language() const { return QStringLiteral("zh_Hans"); }
    // The stored size fitted to the screen under the cursor, else 1080 x 640 raised to 60 % of
    // the screen's width and 80 % of its height.
    QSize windowDefaultSize() const;
    QSize minimumWindowSize() const { return QSize(1080, 640); }
    void removeNeedUpgrade();

    // windowDefaultSize for a stored size and a screen's available area (none without a screen).
    static QSize defaultSize(const std::optional<QSize> &stored,
                             const std::optional<QRect> &available);

private:
    QSettings m_settings;
};

} // namespace update
