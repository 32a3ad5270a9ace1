#include "KivProgressBar.h"

#include "ControlStyle.h"
#include "svgbutton/KivBasePushButton.h"

#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kDotSize = 6;
constexpr int kFadeWidth = 32;

QHBoxLayout *newHBoxLayout(QWidget *owner)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QString twoBarSheet(const QString &name, const QString &chunk)
{
    return QStringLiteral("#%1{border-radius: 3px;border: 0px solid;color: transparent;"
                          "background: transparent;}#%1::chunk{%2}")
        .arg(name, chunk);
}

QString roundChunk(const QString &color)
{
    return QStringLiteral("border-radius: 3px;border: 0px solid;background: %1;").arg(color);
}

} // namespace

ChunkRadii chunkRadii(int value)
{
    const int left = value >= 3 ? 3 : 2;
    const int right = value <= 1 ? 0 : (value == 2 ? 2 : 3);
    return {left, right};
}

KivProgressBar::KivProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_dot(new QLabel(this))
    , m_bar(new QProgressBar)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);

    m_dot->lower();
    m_dot->hide();
    m_dot->setFixedSize(kDotSize, kDotSize);
    m_dot->setStyleSheet(
        QStringLiteral("QLabel{border-radius: 3px;background-color: #FFFFFF;}"));
    auto *glow = new QGraphicsDropShadowEffect(m_dot);
    glow->setColor(QColor(255, 255, 255, 255));
    glow->setBlurRadius(10);
    glow->setOffset(0, 0);
    m_dot->setGraphicsEffect(glow);
}

void KivProgressBar::setStyleKey(const QString &color)
{
    m_color = color;
    restyle();
}

void KivProgressBar::setRange(int minimum, int maximum)
{
    m_bar->setRange(minimum, maximum);
}

void KivProgressBar::setValue(int value)
{
    m_bar->setValue(value);
    if (value == m_styledValue)
        return;
    m_styledValue = value;
    restyle();
}

void KivProgressBar::restyle()
{
    const int value = m_bar->value();
    const int fill = width() * value / 100;
    const double x1 = fill <= kFadeWidth ? 0.0 : 1.0 - double(kFadeWidth) / fill;
    const ChunkRadii radii = chunkRadii(value);
    m_bar->setStyleSheet(
        QStringLiteral(
            "QProgressBar{border-radius: 3px;margin-top:3px;margin-bottom:3px;"
            "color: transparent;background-color: #4DFFFFFF;}"
            "QProgressBar::chunk{border-top-left-radius: %3px 3px;"
            "border-bottom-left-radius: %3px 3px;border-top-right-radius: %4px 3px;"
            "border-bottom-right-radius: %4px 3px;color: transparent;"
            "background-color: qlineargradient(x1: %2, y1: 0, x2: 1, y2: 0, stop: 0 %1, "
            "stop: 1 #FFFFFF);}")
            .arg(m_color, QString::number(x1, 'g', 6), QString::number(radii.left),
                 QString::number(radii.right)));
    m_dot->setVisible(fill >= m_dot->width());
    m_dot->move(fill - m_dot->width(), m_dot->height() / 2);
}

KivTwoProgressBar::KivTwoProgressBar(const QString &darkColor, const QString &lightColor,
                                     QWidget *parent)
    : QLabel(parent)
    , m_lightColor(lightColor)
    , m_darkColor(darkColor)
    , m_lightBar(new QProgressBar)
    , m_darkBar(new QProgressBar)
{
    setObjectName(QStringLiteral("twoProgressContainer"));
    setStyleSheet(QStringLiteral("#twoProgressContainer{border-radius: 3px;border: 0px solid;"
                                 "background-color: rgba(255, 255, 255, 12%);}"));
    QHBoxLayout *layout = newHBoxLayout(this);

    m_lightBar->setValue(0);
    m_lightBar->setObjectName(QStringLiteral("lightProgress"));
    m_lightBar->setStyleSheet(twoBarSheet(m_lightBar->objectName(), roundChunk(m_lightColor)));
    QHBoxLayout *lightLayout = newHBoxLayout(m_lightBar);
    layout->addWidget(m_lightBar);

    m_darkBar->setValue(0);
    m_darkBar->setObjectName(QStringLiteral("darkProgress"));
    m_darkBar->setStyleSheet(twoBarSheet(m_darkBar->objectName(), roundChunk(m_darkColor)));
    lightLayout->addWidget(m_darkBar);
}

void KivTwoProgressBar::setProgressValue(int value)
{
    m_lightBar->setValue(value);
}

void KivTwoProgressBar::setValue(int value)
{
    m_darkBar->setValue(value);
    const ChunkRadii radii = chunkRadii(m_darkBar->value());
    m_darkBar->setStyleSheet(twoBarSheet(
        m_darkBar->objectName(),
        QStringLiteral("background: %1;border: 0px solid;border-top-left-radius: %2px 3px;"
                       "border-bottom-left-radius: %2px 3px;border-top-right-radius: %3px 3px;"
                       "border-bottom-right-radius: %3px 3px;")
            .arg(m_darkColor, QString::number(radii.left), QString::number(radii.right))));
}

void KivTwoProgressBar::setRange(int minimum, int maximum)
{
    m_lightBar->setRange(minimum, maximum);
    m_darkBar->setRange(minimum, maximum);
}

KivRadioGroupWidget::KivRadioGroupWidget(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 0, 0, 0);
    layout->setSpacing(20);
    QFont font;
    font.setFamilies(fontFamilies());
    for (const QString &label : labels) {
        auto *button = new QRadioButton(label);
        button->setEnabled(true);
        button->setChecked(false);
        button->setProperty("checkstatus", false);
        button->setFont(font);
        layout->addWidget(button);
        m_group->addButton(button);
    }
    connect(m_group, QOverload<QAbstractButton *, bool>::of(&QButtonGroup::buttonToggled), this,
            &KivRadioGroupWidget::onToggled);
}

void KivRadioGroupWidget::setChecked(int index, bool checked)
{
    const QList<QAbstractButton *> buttons = m_group->buttons();
    if (index < 0 || index >= buttons.size())
        return;
    QAbstractButton *button = buttons.at(index);
    button->setChecked(checked);
    button->setProperty("checkstatus", checked);
    repolish(button);
}

void KivRadioGroupWidget::setEnabled(bool enabled)
{
    for (QAbstractButton *button : m_group->buttons())
        button->setEnabled(enabled);
}

void KivRadioGroupWidget::onToggled(QAbstractButton *button, bool checked)
{
    button->setProperty("checkstatus", checked);
    repolish(button);
    if (checked)
        emit clickedAtIndex(m_group->buttons().indexOf(button));
}
