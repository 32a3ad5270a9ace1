// The rows and buttons of the QR-code sign-in dialog: a sign-in channel or remembered account,
// and a flat button that paints its own rounded frame and elides its text.
#pragma once

#include "KivBasePushButton.h"

#include <QFont>

#include <string>

class QLabel;

class KivChannelLoginButton : public KivBasePushButton
{
    Q_OBJECT
public:
    // The sign-in channel keys: translation keys of the channels' names and, filled into
    // ":/svg/svg/qrcode/%1.svg", their icons. `channelIndex` must lie within the table.
    static const QStringList &channelKeys();

    // An empty `text` shows the channel's translated name. A remembered account gets a 48 x 48
    // icon, a hint line and a delete button; a channel a 32 x 32 icon.
    KivChannelLoginButton(int channelIndex, const QString &text, bool remembered,
                          QWidget *parent = nullptr);
    ~KivChannelLoginButton() override;

    void setText(const QString &text);
    // Fetches an avatar that replaces the channel icon once decoded; nothing for an empty URL.
    // The result is dropped when the row is gone first.
    void setIconUrl(const QString &url);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *iconLabel() const { return m_iconLabel; }

signals:
    void deleteAccountButtonClicked();

public slots:
    // A failed download or undecodable bytes keep the channel icon.
    void onIconDownloaded(bool ok, const std::string &url, const std::string &content);

private:
    int m_channelIndex;
    QString m_text;
    bool m_remembered;
    QLabel *m_nameLabel;
    QLabel *m_iconLabel;
};

// A flat 32 px high button that draws a rounded frame per state (0 normal, 1 hovered, 2 pressed)
// and its text, elided at construction to its width with the full text as tooltip.
class KivSelfDrawPushButton : public QPushButton
{
    Q_OBJECT
public:
    KivSelfDrawPushButton(int width, const QString &text, QWidget *parent = nullptr);
    ~KivSelfDrawPushButton() override;

    QString shownText() const { return m_shownText; }
    int state() const { return m_state; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_padding = 8;
    QString m_text;
    QString m_shownText;
    int m_state = 0;
    QFont m_font;
};
