/*
 * Keeps a row of segments whose list order, index numbers and layout order have to agree.
 * Insertions and removals edit the list first and then renumber it, because hover signals and
 * `setCurrentIndex` work by index. Segments take size, colours and name when they are created, so
 * `applyAttributes` affects only those inserted after it, while the spacing applies to the whole
 * row.
 */
#include "KivIndicatorContainer.h"

#include "KivIndicatorButton.h"

#include <QHBoxLayout>

namespace {

// The fallback serves an absent key only; a key that is present with non-numeric text gives 0.
int intAttribute(const ViewParams &attributes, const char *key, int fallback)
{
    const QString name = QString::fromLatin1(key);
    return attributes.contains(name) ? attributes.value(name).toInt() : fallback;
}

} // namespace

KivIndicatorContainer::KivIndicatorContainer(QWidget *parent, const ViewParams &attributes)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_attributes(attributes)
{
    m_layout->setSpacing(m_spacing);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignCenter);
}

bool KivIndicatorContainer::applyAttributes()
{
    if (m_attributes.isEmpty())
        return true;
    m_itemSize = QSize(intAttribute(m_attributes, "indicator_btn_width", 24),
                       intAttribute(m_attributes, "indicator_btn_height", 2));
    m_spacing = intAttribute(m_attributes, "indicator_container_item_spacing", 8);
    m_layout->setSpacing(m_spacing);
    // The default 3 is `Qt::white` in Qt's global colour enumeration.
    m_selectedColour = QColor(Qt::GlobalColor(
        intAttribute(m_attributes, "indicator_container_item_selected_qtglobal_color", 3)));
    // An eight-digit name reads as alpha, red, green and blue.
    m_normalColour = QColor(m_attributes.value(
        QStringLiteral("indicator_container_item_normal_color"), QStringLiteral("#FFFFFF80")));
    m_itemObjectName = m_attributes.value(QStringLiteral("indicator_container_item_objname"));
    return true;
}

void KivIndicatorContainer::insertItem(int position)
{
    // With three segments, position 9 becomes 3 (append) and -1 becomes 0.
    const int at = qBound(0, position, m_items.size());
    auto *item = new KivIndicatorButton(at, m_itemSize, m_selectedColour, m_normalColour,
                                        m_itemObjectName, m_attributes, this);
    connect(item, &KivIndicatorButton::signalActivated, this,
            &KivIndicatorContainer::sigItemActivated);
    connect(item, &KivIndicatorButton::signalDisActivated, this,
            &KivIndicatorContainer::sigItemDisActivated);
    m_items.insert(at, item);
    renumber();
    // A lone segment is not laid out yet; the next insertion puts both into the layout.
    if (m_items.size() <= 1) {
        hide();
        return;
    }
    // Rebuilt from the list so that the visual order follows it. `takeAt` passes ownership of the
    // layout item, hence the delete, which leaves the segment widget itself alive.
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (KivIndicatorButton *segment : qAsConst(m_items))
        m_layout->addWidget(segment);
}

void KivIndicatorContainer::removeItem(int position)
{
    if (position < 0 || position >= m_items.size())
        return;
    KivIndicatorButton *item = m_items.takeAt(position);
    m_layout->removeWidget(item);
    // Deferred deletion lets an event handler of this segment that is still running finish first.
    item->deleteLater();
    renumber();
}

void KivIndicatorContainer::setCurrentIndex(int index)
{
    // An index that no segment has, such as -1, makes them all inactive.
    for (KivIndicatorButton *item : qAsConst(m_items))
        item->setActive(item->index() == index);
}

void KivIndicatorContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layout->update();
}

void KivIndicatorContainer::renumber()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setIndex(i);
}
