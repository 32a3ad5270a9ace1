/*
 * Draws the progress as a bar, a lead picture ending at the progress point and two marks centred
 * on their milestones. Each change of progress, milestones or width recomputes the pixel positions
 * from the stored percentages, and the mark pictures are chosen by comparing those positions. The
 * first mark is the exception: once the view model reports the first package reached, its picture
 * stays fixed until that is taken back.
 */
#include "T8ProgressBar.h"

#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSvgWidget>
#include <QVBoxLayout>

namespace {

constexpr char kFirstGray[] = ":/tarnfell/icon/tarnfell/label_cr_gray.png";
constexpr char kFirstNearby[] = ":/tarnfell/icon/tarnfell/label_cr_nearby.png";
constexpr char kFirstOverlap[] = ":/tarnfell/icon/tarnfell/label_cr_overlap.png";
constexpr char kSecondGray[] = ":/tarnfell/icon/tarnfell/label_cd_gray.png";
constexpr char kSecondNearby[] = ":/tarnfell/icon/tarnfell/label_cd_nearby.png";
constexpr char kSecondOverlap[] = ":/tarnfell/icon/tarnfell/label_cd_overlap.png";
constexpr char kImageProperty[] = "t8MarkImage";
// How close the progress must come to a mark while placing, and when the first mark is reset.
constexpr float kPlacingMargin = 13;
// Both margins are pixels, not percent: they are subtracted from positions already scaled to the
// widget's width.
constexpr float kResetMargin = 25;

QLabel *newMark(QWidget *parent)
{
    auto *mark = new QLabel(parent);
    mark->setFixedSize(80, 20);
    mark->setScaledContents(true);
    return mark;
}

} // namespace

// The lead is a child of the bar, so it moves in the bar's coordinates and is clipped at its
// edges; the marks are children of the whole widget and can rise above the bar.
T8ProgressBar::T8ProgressBar(int edition, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(std::make_shared<T8ProgressBarViewModel>(edition, this))
    , m_firstMark(newMark(this))
    , m_secondMark(newMark(this))
    , m_bar(new QProgressBar(this))
    , m_lead(new QSvgWidget(QStringLiteral(":/tarnfell/icon/tarnfell/progress_lead.svg"), m_bar))
{
    auto *layout = new QVBoxLayout(this);
    setFixedHeight(20);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    showImage(m_firstMark, kFirstGray);
    showImage(m_secondMark, kSecondGray);
    // From the top the order is first mark, second mark, bar. The bar is created after the marks
    // and would otherwise be painted over them.
    m_secondMark->stackUnder(m_firstMark);
    m_bar->setFixedHeight(6);
    m_bar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:none; color:transparent; background:#898886;}"
        "QProgressBar::chunk{border:1px solid #DFBA7F; color:transparent; background:#C79E70;}"));
    // Tenths of a percent: 45.37 becomes 453, the rest being cut off by the conversion to int.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar, 0, Qt::AlignBottom);
    m_bar->stackUnder(m_secondMark);
    m_lead->setFixedSize(50, 6);
    m_viewModel->setup();
}

T8ProgressBar::~T8ProgressBar() = default;

void T8ProgressBar::setProgressPercent(float percent)
{
    // Stored first, because both placing methods read the progress from the member.
    m_progress = percent;
    placeLead();
    placeMarks();
    m_bar->setValue(int(m_progress * 10));
}

void T8ProgressBar::setProgressFraction(float fraction)
{
    setProgressPercent(fraction * 100);
}

// Until this is called both milestones are -10, which at a width of 1000 puts a mark at x = -140,
// wholly outside the widget.
void T8ProgressBar::setMarks(float firstPercent, float secondPercent)
{
    m_firstPercent = firstPercent;
    m_secondPercent = secondPercent;
    placeMarks();
}

void T8ProgressBar::setFirstPackageReached(bool reached)
{
    m_firstReached = reached;
    if (reached) {
        showImage(m_firstMark, kFirstOverlap);
        return;
    }
    // Going back to "not reached" picks the picture at once with the wider margin. With a width of
    // 1000 and the mark at 30%, progress beyond 275 px counts as near.
    const float w = float(width());
    showImage(m_firstMark, w * m_progress / 100 > w * m_firstPercent / 100 - kResetMargin
                               ? kFirstNearby
                               : kFirstGray);
}

void T8ProgressBar::setMarksHidden(bool hidden)
{
    m_firstMark->setVisible(!hidden);
    m_secondMark->setVisible(!hidden);
}

QString T8ProgressBar::markImage(const QLabel *mark)
{
    return mark->property(kImageProperty).toString();
}

void T8ProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() == event->oldSize())
        return;
    // Positions are in pixels, so a new width needs them worked out again from the same
    // percentages.
    placeLead();
    placeMarks();
}

void T8ProgressBar::placeLead()
{
    // The 50 px lead ends where the progress does: at a width of 1000 and 45.3% it starts at 403
    // and ends at 453.
    m_lead->move(int(float(width()) * m_progress / 100 - 50 + 0.5f), 0);
}

void T8ProgressBar::placeMarks()
{
    const float w = float(width());
    const float reached = w * m_progress / 100;
    // Half of the 80 px mark is taken off to centre it on its milestone.
    m_firstMark->move(int(w * m_firstPercent / 100 - 40), 0);
    m_secondMark->move(int(w * m_secondPercent / 100 - 40), 0);
    // A reached first mark keeps its overlap picture whatever the progress says. Exactly on the
    // threshold neither branch runs and the picture stays as it was.
    if (!m_firstReached) {
        const float first = w * m_firstPercent / 100 - kPlacingMargin;
        if (reached > first)
            showImage(m_firstMark, kFirstNearby);
        else if (reached < first)
            showImage(m_firstMark, kFirstGray);
    }
    const float second = w * m_secondPercent / 100;
    // With the second milestone at 600 px, progress above 600 shows overlap, above 587 nearby, and
    // anything lower gray.
    showImage(m_secondMark, reached > second                     ? kSecondOverlap
                            : reached > second - kPlacingMargin ? kSecondNearby
                                                                : kSecondGray);
}

void T8ProgressBar::showImage(QLabel *mark, const char *path)
{
    // Progress reports come here each time, so the path kept in the property spares loading the
    // same picture again. markImage reads that property too.
    if (mark->property(kImageProperty).toString() == QLatin1String(path))
        return;
    mark->setProperty(kImageProperty, QString::fromLatin1(path));
    mark->setPixmap(QPixmap(QString::fromLatin1(path)));
}
