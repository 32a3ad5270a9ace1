// One server row of the server panel: the name with its coloured state word and a check mark.
#pragma once

#include <QWidget>

class QLabel;

class ItemWidget : public QWidget
{
    Q_OBJECT
public:
    ItemWidget(const QString &name, const QString &state, QWidget *parent = nullptr);

    // The row's rich text for a server state ("0" to "4"; anything else reads as unknown).
    static QString stateText(const QString &name, const QString &state);

    void setChecked(bool checked);
    bool isChecked() const;
    const QString &name() const { return m_name; }
    QLabel *textLabel() const { return m_text; }

signals:
    void toggled(const QString &name);

public slots:
    // Emits `toggled` with the server's name.
    void announce();

private:
    QString m_name;
    QLabel *m_text;
    QLabel *m_check;
};
