/*
 * Assembles the path row and its surroundings for the selector widgets and carries out the browse
 * step behind the path button. A selector first gets a frame from newFrame or buildChoiceForm; the
 * button builders then fill the caller's QPointer with the label that shows the folder.
 * showDefaultPath, browse and setText write through that pointer, so a rebuild that deletes the
 * label turns a late write into a no-op. No state is kept here: the widgets belong to the
 * selector, and chosen paths go to RepositoryModel.
 */
#include "PathRow.h"

#include "KivPathSelectionDialog.h"

#include "ControlStyle.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include "ProcessUtil.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace pathrow {

namespace {

// The rule is bound to an object name, so the label must carry that name before its sheet is
// built. With name "labelPath" the rule starts "#labelPath {color: ...".
QString labelStyle(const QString &name, const QString &colour, bool withFamily)
{
    return QStringLiteral("#%1 {color: %2; background: transparent; %3font-size: 14px; "
                          "font-weight: 400; line-height: 22px; text-align: left;}")
        .arg(name, colour,
             withFamily ? QStringLiteral("font-family: \"Microsoft YaHei UI\"; ") : QString());
}

// `art` is a resource prefix: "_normal.png", "_hover.png" and "_press.png" are appended to it, so
// all three images must exist. The button always gets a QHBoxLayout, which its callers rely on
// when they cast layout().
QPushButton *newButton(const QSize &size, const QString &art)
{
    auto *button = new QPushButton;
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton {border: none; border-image: url(%1_normal.png);}"
                       "QPushButton:hover {border-image: url(%1_hover.png);}"
                       "QPushButton:pressed {border-image: url(%1_press.png);}")
            .arg(art));
    auto *layout = new QHBoxLayout(button);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->setContentsMargins(8, 0, 8, 0);
    return button;
}

QLabel *newChangeLabel(bool withFamily)
{
    auto *label = new QLabel(QStringLiteral("修改"));
    label->setObjectName(QStringLiteral("labelPath2"));
    label->setStyleSheet(labelStyle(label->objectName(), QStringLiteral("#333333"), withFamily));
    return label;
}

QLabel *newPathLabel(const char *objectName, int width, const QString &colour)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(objectName));
    label->setFixedWidth(width);
    label->setStyleSheet(labelStyle(label->objectName(), colour, true));
    return label;
}

} // namespace

// Only direct children are listed because each one deletes its own descendants; listing those too
// would delete them twice. The layout must go as well, since a widget that still has one does not
// accept another. Deletion is immediate, so do not call this from a signal handler of one of those
// children.
void clear(QWidget *selector)
{
    qDeleteAll(selector->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    delete selector->layout();
}

// The selector must have no layout yet, so a rebuild calls clear first. The sheet sits on the
// selector but matches the container by name; the empty sheet of the unframed form also removes a
// frame left by an earlier build.
QVBoxLayout *newFrame(QWidget *selector, const QMargins &margins, bool framed)
{
    auto *outer = new QHBoxLayout(selector);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *container = new QWidget(selector);
    container->setObjectName(QStringLiteral("pathSelectWidget"));
    outer->addWidget(container);
    selector->setStyleSheet(
        framed ? QStringLiteral("#pathSelectWidget {background: rgba(0, 0, 0, 0.5); "
                                "border-radius: 4px; border:1px solid rgba(255, 255, 255, 20%)}")
               : QString());
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

QLabel *newTitleLabel(const char *objectName, const QString &text, const QSize &size)
{
    auto *label = new QLabel(text);
    label->setObjectName(QLatin1String(objectName));
    label->setFixedSize(size);
    if (Util::isWindows10OrGreater()) {
        label->setStyleSheet(
            labelStyle(label->objectName(), QStringLiteral("rgba(255, 255, 255, 70%)"), true));
    } else {
        label->setStyleSheet(
            labelStyle(label->objectName(), QStringLiteral("rgba(255, 255, 255, 100%)"), false));
        QPalette palette = label->palette();
        // An alpha of 178 out of 255 is about 0.70, the same opacity as the 70% in the other
        // branch.
        palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 178));
        label->setPalette(palette);
    }
    return label;
}

// Of the 230 px, the side margins of 8 leave 214. The path label takes a fixed 155, which leaves
// 59 for the gap and the change label; a wider label would squeeze those.
QPushButton *newPathButton(QPointer<QLabel> &label)
{
    QPushButton *button = newButton({230, 26}, QStringLiteral(":/png/icon/mygame/path_to_show"));
    label = newPathLabel("pathContent", 155, QStringLiteral("rgba(245, 245, 245, 100%)"));
    auto *layout = static_cast<QHBoxLayout *>(button->layout());
    layout->addWidget(label);
    layout->addItem(new QSpacerItem(25, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
    layout->addWidget(newChangeLabel(Util::isWindows10OrGreater()));
    layout->addItem(new QSpacerItem(0, 25, QSizePolicy::Fixed, QSizePolicy::Minimum));
    return button;
}

QPushButton *newT8PathButton(QPointer<QLabel> &label)
{
    QPushButton *button
        = newButton({216, 26}, QStringLiteral(":/tarnfell/icon/tarnfell/path_to_show"));
    label = newPathLabel("labelPath_tf", 141, QStringLiteral("#F5F5F5"));
    auto *layout = static_cast<QHBoxLayout *>(button->layout());
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(newChangeLabel(true));
    return button;
}

// The selector's size follows from both flags: 0 by 0 for the edition choice without a path, 250
// by 136 for the package choice with a path, and 250 by 70 for the other two cases. `title` and
// `switchView` pass to the selector through the layout, so a later clear deletes them.
QPushButton *buildChoiceForm(QWidget *selector, QLabel *title, QWidget *switchView, bool withPath,
                             bool edition, QPointer<QLabel> &pathLabel)
{
    const bool framed = withPath || !edition;
    selector->setFixedSize(!framed                ? QSize(0, 0)
                           : withPath && !edition ? QSize(250, 136)
                                                  : QSize(250, 70));
    QVBoxLayout *layout = newFrame(selector, framed ? QMargins(10, 6, 10, 10) : QMargins(), framed);
    if (edition) {
        // Hidden explicitly, because children without their own hide() would appear together with
        // the selector. They still join the layout below, which gives them a parent and leaves no
        // gap for hidden widgets.
        title->hide();
        switchView->hide();
    }
    if (!withPath) {
        layout->setAlignment(Qt::AlignTop);
        if (!edition)
            layout->addSpacing(2);
        layout->addWidget(title, 0, Qt::AlignTop);
        if (!edition)
            layout->addSpacing(6);
        layout->addWidget(switchView, 0, Qt::AlignTop);
        if (!edition)
            layout->addSpacing(6);
        // `pathLabel` is left untouched here, so a caller that rebuilds must reset it beforehand.
        return nullptr;
    }
    layout->addWidget(title);
    if (!edition) {
        layout->addItem(new QSpacerItem(25, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
        layout->addWidget(switchView);
        layout->addItem(new QSpacerItem(12, 25, QSizePolicy::Fixed, QSizePolicy::Minimum));
    } else {
        layout->addWidget(switchView);
    }
    layout->addWidget(newTitleLabel("labelPath", kivTr("install_game_path"), {200, 22}));
    layout->addItem(new QSpacerItem(25, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    QPushButton *button = newPathButton(pathLabel);
    layout->addWidget(button);
    layout->addItem(new QSpacerItem(25, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    return button;
}

// The callback holds its own QPointer copy, so the label must already exist at this call; a null
// pointer copied now stays null.
void showDefaultPath(int gameId, const std::string &package, const QPointer<QLabel> &label)
{
    ModelProvider::getModel<MyGamesModel>()->getDefaultInstallPath(
        gameId, package, [label](const QString &path) { setText(label, path); });
}

void setText(const QPointer<QLabel> &label, const QString &text)
{
    if (label)
        label->setText(text);
}

// Blocks until the dialog closes. A result other than 1 leaves the stored paths and the label as
// they were.
int browse(int gameId, const QPointer<QLabel> &label)
{
    KivPathSelectionDialog dialog(gameId, -1, getMainWindow());
    const int result = dialog.exec();
    if (result != 1)
        return result;
    const QString path = dialog.path();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setInstallPath(gameId, path);
    setText(label, path);
    repository->setDefaultGamePathFromInstall(path);
    return result;
}

} // namespace pathrow
