/*
 * Lays out the countdown's labels in one right-aligned row and shows what its view model tells it
 * through the Delegate interface. The constructor builds the labels first, then creates the view
 * model and gives it the game id; from then on showTime and setVisible are called from there. The
 * destructor stops the view model before the shared pointer to it is released.
 */
#include "KivCountDownWidget.h"

#include "ControlStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const char kNumberStyle[] = "\n        font-size: 18px;\n\t     \n\t    font-weight: 600;\n"
                            "        line-height:26px;\n\t    color: #F5F5F5;\n"
                            "        background-color: transparent;\n        ";

QLabel *numberLabel(const QString &text, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(26);
    label->setStyleSheet(QString::fromLatin1(kNumberStyle));
    label->setAlignment(alignment);
    return label;
}

} // namespace

KivCountDownWidget::KivCountDownWidget(int gameId, QWidget *parent)
    : QWidget(parent)
    , m_gameId(gameId)
{
    setFixedHeight(38);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignRight);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_caption = new QLabel(kivTr("game_open_countdown"), this);
    m_caption->setObjectName(QStringLiteral("cdDescriptStyle"));
    m_caption->setFixedHeight(26);
    m_caption->setStyleSheet(QStringLiteral(
        "#cdDescriptStyle{\n        font-size: 14px;\n\t     \n\t    font-weight: 400;\n"
        "        line-height:26px;\n\t    color: #F5F5F5;\n"
        "        background-color: transparent;\n        }"));
    m_caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_gap = new QLabel(this);
    m_gap->setFixedSize(12, 26);
    m_hours = numberLabel(QStringLiteral("   "), Qt::AlignRight | Qt::AlignVCenter, this);
    m_minutes = numberLabel(QStringLiteral("  "), Qt::AlignCenter, this);
    m_seconds = numberLabel(QStringLiteral("  "), Qt::AlignLeft | Qt::AlignVCenter, this);
    m_seconds->setFixedWidth(28);
    for (QLabel *label : {m_caption, m_gap, m_hours, m_minutes, m_seconds})
        layout->addWidget(label, 0, Qt::AlignRight | Qt::AlignVCenter);

    // Held by a shared pointer because the view model hands weak pointers to itself to its server
    // requests; as a plain member it would have none to give, and each reply would be ignored.
    m_viewModel = std::make_shared<KivCountDownWidgetViewModel>(this);
    m_viewModel->setGameId(m_gameId);
}

KivCountDownWidget::~KivCountDownWidget()
{
    // Runs while this object is still whole, because the call comes back through
    // setVisible(false).
    m_viewModel->onHideCountDown();
}

// One override serves both bases: QWidget's show() and hide() arrive here as well as the view
// model's calls.
void KivCountDownWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
}

void KivCountDownWidget::showTime(int hours, int minutes, int seconds)
{
    // Two is a minimum width: 5 hours read 05, 120 hours read 120.
    m_hours->setText(QStringLiteral("%1").arg(hours, 2, 10, QLatin1Char('0')));
    m_minutes->setText(QStringLiteral(" : %1 : ").arg(minutes, 2, 10, QLatin1Char('0')));
    m_seconds->setText(QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0')));
}
