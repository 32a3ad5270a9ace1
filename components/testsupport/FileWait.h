// Waiting for what another process writes into a file: the event loop runs until the file's
// content holds what the test looks for, checked again at each change of the file or of a folder
// on its way, so the wait ends with the write that completes it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// True once the content of `path` satisfies `holds`; false when it did not within `timeoutMs`.
// A file or folders that do not exist yet are waited for too. Needs a QCoreApplication.
bool waitForFile(const QString &path, const std::function<bool(const QByteArray &)> &holds,
                 int timeoutMs = 60000);
