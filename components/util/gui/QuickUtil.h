// The helper object that the client's QML views call as "quickUtil": translation, the brand
// colour, the clipboard, toasts and file-system questions. Every call comes from the GUI thread.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QuickUtil : public QObject
{
    Q_OBJECT

public:
    // Shows the client's toast (kind 1 success, 2 warning, 3 loading, other: text only). The
    // controls library sets it once its toast exists; until then toasts are not shown.
    using ToastHandler = std::function<void(int kind, const QString &text)>;
    static void setToastHandler(ToastHandler handler);

    explicit QuickUtil(QObject *parent = nullptr);

    // The key's translation in the context "KIV".
    Q_INVOKABLE QString tr(const QString &key) const;
    // Has no effect.
    Q_INVOKABLE void qmlRegisterType();
    Q_INVOKABLE void toast(int kind, const QString &text);
    // Puts the text on the clipboard (not the selection).
    Q_INVOKABLE void copyToClipboard(const QString &text);
    // "#DC1833".
    Q_INVOKABLE QString brandColor() const;
    // Util::isDirWritable.
    Q_INVOKABLE bool isWritable(const QString &path) const;
    Q_INVOKABLE QString toLocalFile(const QUrl &url) const;
    Q_INVOKABLE QUrl fromLocalFile(const QString &path) const;
    // True for an existing folder; a file gives false.
    Q_INVOKABLE bool exists(const QString &path) const;
    // Util::parentPath.
    Q_INVOKABLE QString cdUp(const QString &path) const;
    // Free bytes of the path's drive (Util::getDiskStatus).
    Q_INVOKABLE qint64 diskSize(const QString &path) const;
    // Util::formatBytes without rounding ("1.49 GB").
    Q_INVOKABLE QString formatSpace(qint64 bytes) const;
};
