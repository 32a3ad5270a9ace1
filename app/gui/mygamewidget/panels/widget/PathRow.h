// What the install path selectors share: the framed container, the title labels, the path button
// in its two looks, the default folder it shows first and the browse step through the path
// dialog.
#pragma once

#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>

#include <string>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace pathrow {

// Deletes the selector's children and layout.
void clear(QWidget *selector);
// A horizontal layout on the selector holding the "pathSelectWidget" container, styled as a frame
// when `framed`; returns the container's vertical layout (spacing 0).
QVBoxLayout *newFrame(QWidget *selector, const QMargins &margins, bool framed);
// A title label of fixed `size` with its object name's style sheet.
QLabel *newTitleLabel(const char *objectName, const QString &text, const QSize &size);
// The path button: the standard look, or the T8 look. `label` becomes the button's path label.
QPushButton *newPathButton(QPointer<QLabel> &label);
QPushButton *newT8PathButton(QPointer<QLabel> &label);
// The two forms of the selectors with a second choice: the choice's title label and switch view,
// and below them, when `withPath`, the path row. The edition selector (`edition`) hides the
// choice and has no frame without the path row. Returns the path button, or null.
QPushButton *buildChoiceForm(QWidget *selector, QLabel *title, QWidget *switchView, bool withPath,
                             bool edition, QPointer<QLabel> &pathLabel);
// Shows the game's default install folder in `label` once it is known, while the label lives.
void showDefaultPath(int gameId, const std::string &package, const QPointer<QLabel> &label);
// Sets the label's text when the label exists.
void setText(const QPointer<QLabel> &label, const QString &text);

// The path dialog for `gameId`. Confirmed (1): stores the folder as the game's install path and
// its parent as the default games folder, and shows it in `label`. Returns the dialog's result.
int browse(int gameId, const QPointer<QLabel> &label);

} // namespace pathrow
