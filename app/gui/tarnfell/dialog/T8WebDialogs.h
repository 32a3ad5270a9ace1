// The T8 page's web dialogs: a 1320 x 820 frame that lays fixed pages of the title's web site
// over a background picture, each page's view cut to its container. The guide dialog shows two
// guide pages, the information dialog three news pages. Made once by the page and kept.
#pragma once

#include "KivDialog.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class T8WebDialogBase : public KivDialog
{
    Q_OBJECT

public:
    static constexpr QSize kSize{1320, 820};

    // The page views in the order they were added.
    const QList<QWidget *> &webViews() const { return m_webViews; }
    QWidget *contentWidget() const { return m_content; }

    // The title web site's address of `path` (a path beginning with "/").
    static QString siteUrl(const QString &path);

protected:
    explicit T8WebDialogBase(QWidget *parent);

    // setupTitle, then setupContent; each subclass's constructor calls it.
    void setupDialog();
    virtual void setupTitle() {}
    virtual void setupContent() {}

    // The background picture fills the dialog's content and becomes the content widget.
    void setBackgroundImage(const QString &path);
    // A transparent container at `container` inside the content widget, holding a web view of
    // `url` at `view` (a view taller than its container shows only the container's part).
    void addWebPage(const QString &url, const QRect &container, const QRect &view);

private:
    QWidget *m_content = nullptr;
    QList<QWidget *> m_webViews;
};

class T8GuideDialog : public T8WebDialogBase
{
    Q_OBJECT

public:
    explicit T8GuideDialog(QWidget *parent = nullptr);

protected:
    void setupTitle() override;
    void setupContent() override;
};

class T8InformationDialog : public T8WebDialogBase
{
    Q_OBJECT

public:
    explicit T8InformationDialog(QWidget *parent = nullptr);

protected:
    void setupTitle() override;
    void setupContent() override;
};
