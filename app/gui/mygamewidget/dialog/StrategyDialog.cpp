/*
 * Shows a game's guide page in an embedded browser view of fixed size. The constructor asks
 * dialogSize for the outer size, takes the frame's share off it and places the view in a
 * transparent holder inside the content layout.
 */
#include "StrategyDialog.h"

#include "CefViewWidget.h"
#include "ControlStyle.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "QCefSetting.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidthAroundView = 100;
constexpr int kHeightAroundView = 148;
constexpr int kFrameRate = 60;
constexpr QRgb kBackground = 0xFF05091F;

} // namespace

StrategyDialog::StrategyDialog(int gameId, const QString &url, QWidget *parent)
    : KivDialog(parent, 16, 48, QMargins(20, 12, 16, 12), Qt::AlignLeft)
    , m_url(url)
    , m_gameId(gameId)
{
    const QSize size = dialogSize(gameId);
    setFixedSize(size);
    setTitle(kivTr("game_strategy_guide"));
    // The title hides the frame's close button, and the frame ignores keys: without it the guide
    // could not be closed at all.
    closeButton()->show();

    // The default 1300 x 868 leaves a view of 1200 x 720. A configured size must exceed 100 x 148,
    // or nothing is left for the view.
    const QRect viewRect(0, 0, size.width() - kWidthAroundView, size.height() - kHeightAroundView);
    auto *content = new QWidget(this);
    content->setStyleSheet(QStringLiteral("background:transparent"));
    content->setFixedSize(viewRect.size());
    contentLayout()->addWidget(content);

    QCefSetting setting;
    setting.setWindowlessFrameRate(kFrameRate);
    setting.setBackgroundColor(QColor(kBackground));
    m_webView = new CefViewWidget(m_url, &setting, content);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    m_webView->setGeometry(viewRect);
    m_webView->show();
}

StrategyDialog::~StrategyDialog() = default;

// The model packs both sizes into one 64-bit number, with the width in the low 32 bits and the
// height in the high 32. For 1000 x 700 that is (700 << 32) | 1000. A missing model counts as 0,
// and one zero half is enough to drop both values for the default.
QSize StrategyDialog::dialogSize(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::uint64_t configured = games ? games->getWebviewConfig(gameId) : 0;
    const int width = int(configured & 0xFFFFFFFFu);
    const int height = int(configured >> 32);
    return width > 0 && height > 0 ? QSize(width, height) : kDefaultSize;
}
