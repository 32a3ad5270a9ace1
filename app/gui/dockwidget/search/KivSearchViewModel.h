// The search field's decisions: the result panel (made once, over the main window, a moment after
// the field) and which searches reach it.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>

class KivSearchResultMenu;

class KivSearchViewModel : public QObject, public std::enable_shared_from_this<KivSearchViewModel>
{
    Q_OBJECT

public:
    // The field; the view model asks nothing of it.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
    };

    explicit KivSearchViewModel(Delegate *delegate);

    // Empty text closes the panel; any other text is searched. Nothing before the panel exists.
    void onSearchTriggered(QString text, bool isFromEnterKey);
    // The argument is not used.
    void hideResultMenu(int = 0);
    // Where the panel opens, in the main window's coordinates.
    void setMenuAnchor(QPoint anchor);
    // Makes the hidden panel as a child of the main window; nothing when it exists.
    void createResultMenu();

    KivSearchResultMenu *resultMenu() const;

private:
    Delegate *m_delegate;
    QPointer<KivSearchResultMenu> m_resultMenu;
    QPoint m_anchor;
};
