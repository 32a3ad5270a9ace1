// The bases of the client's dialogs: a dialog with a title label and a show operation that places
// it over the window it belongs to; a message dialog with confirm and cancel buttons; and the
// text dialog, 480 px wide and at least 258 px high, with a body text.
#pragma once

#include <QDialog>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

class DialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBase(QWidget *parent = nullptr);

    // Sizes the dialog, centres it over its parent's window (the screen without one), shows it,
    // raises and activates it.
    virtual void showDialog();

    // Creates the title label "dialogTitleLabel" once and sets its text, left-aligned.
    void setTitle(const QString &title);
    // Sets the title's text and keeps the alignment the dialog gave its title.
    void setTitleWithoutClose(const QString &title);
    QLabel *titleLabel() const { return m_titleLabel; }

protected:
    // The dialog's own title alignment (kept by setTitleWithoutClose).
    void setTitleAlignment(Qt::Alignment alignment);
    QBoxLayout *contentLayout() const { return m_contentLayout; }

private:
    QLabel *ensureTitleLabel();

    QBoxLayout *m_layout;
    QBoxLayout *m_contentLayout;
    QLabel *m_titleLabel = nullptr;
    Qt::Alignment m_titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class MessageDialogBase : public DialogBase
{
    Q_OBJECT

public:
    explicit MessageDialogBase(QWidget *parent = nullptr);

    // A stock button of `style` that rejects the dialog.
    QPushButton *addCancelButton(int style, const QString &text);
    // A stock button of `style` that accepts the dialog.
    QPushButton *addConfirmButton(int style, const QString &text);

private:
    QPushButton *addButton(int style, const QString &text);

    QHBoxLayout *m_buttons;
};

class TextDialogBase : public MessageDialogBase
{
    Q_OBJECT

public:
    static constexpr int kWidth = 480;
    static constexpr int kMinimumHeight = 258;

    // `sizeToMainWindow`: the dialog is placed over its parent's window when shown.
    explicit TextDialogBase(QWidget *parent = nullptr, bool sizeToMainWindow = true);

    void setText(const QString &text);
    QString text() const;
    bool sizesToMainWindow() const { return m_sizeToMainWindow; }

    void showDialog() override;

private:
    QLabel *m_text;
    bool m_sizeToMainWindow;
};

// A new horizontal box layout with zero margins and spacing, not yet set on any widget.
QHBoxLayout *newHBoxLayout();
