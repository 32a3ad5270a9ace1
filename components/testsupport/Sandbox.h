// A fresh temporary folder per test, removed afterwards.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SandboxTest : public ::testing::Test
{
protected:
    // Absolute path of `relative` inside the sandbox folder.
    QString path(const QString &relative = {}) const;
    // Writes `content` to `relative` (parents are created) and returns its absolute path.
    QString writeFile(const QString &relative, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
};
