/*
 * Draws one server row from a name and a state given as text. stateText turns the two into
 * coloured rich text once, at construction, while the check mark can be switched later; the mark's
 * own visibility is the only record of whether the row is checked.
 */
#include "ServerItemWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

ItemWidget::ItemWidget(const QString &name, const QString &state, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_text(new QLabel(stateText(name, state), this))
    , m_check(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(0);
    layout->addWidget(m_text);
    layout->addStretch();
    m_check->setFixedSize(16, 16);
    m_check->setPixmap(QPixmap(QStringLiteral(":/svg/svg/ic/ic_check.svg")));
    m_check->setScaledContents(true);
    m_check->hide();
    layout->addWidget(m_check);
}

// State "2" takes the third entry of the table; "7", "-1" and "abc" all get the grey fallback
// word.
QString ItemWidget::stateText(const QString &name, const QString &state)
{
    struct Word
    {
        const char *colour;
        const char *text;
    };
    static const Word kWords[] = {{"#FF9626", "维护"},
                                  {"#13C26B", "良好"},
                                  {"#FF9626", "繁忙"},
                                  {"#FC324D", "火爆"},
                                  {"#FC324D", "满员"}};
    // toInt returns 0 on failure, so without this flag unreadable text would pass for state "0".
    bool isNumber = false;
    const int index = state.toInt(&isNumber);
    const Word word
        = isNumber && index >= 0 && index < 5 ? kWords[index] : Word{"#B3FFFFFF", "未知"};
    // The name is escaped so that markup characters in it show as plain text. One arg call fills
    // all three places together, so a "%2" inside a name is not replaced.
    return QStringLiteral("<div style='font-size: 12px; text-algin: center'><span style='color: "
                          "#b3ffffff'>%1</span> <span style='color: %2'>%3</span></div>")
        .arg(name.toHtmlEscaped(), QLatin1String(word.colour), QString::fromUtf8(word.text));
}

void ItemWidget::setChecked(bool checked)
{
    m_check->setVisible(checked);
}

bool ItemWidget::isChecked() const
{
    // isHidden looks at the mark's own flag, so the answer holds even while the row or its panel
    // is not on screen; isVisible would then report false.
    return !m_check->isHidden();
}

void ItemWidget::announce()
{
    emit toggled(m_name);
}
