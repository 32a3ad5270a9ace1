#include "AccountStore.h"

#include "SecretBox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varskstub {
namespace {

using json = nlohmann::json;

json readJson(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return json::object();
    json value = json::parse(file.readAll().toStdString(), nullptr, false);
    return value.is_object() ? value : json::object();
}

// Written beside the target with mode 0600, then renamed over it.
bool writePrivate(const std::string &path, const QByteArray &bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        return false;
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        data += written;
        left -= written;
    }
    const bool done = ::fsync(fd) == 0 && ::close(fd) == 0
                      && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!done)
        ::unlink(temporary.c_str());
    return done;
}

std::string randomId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

} // namespace

AccountStore::AccountStore(std::string folder) : m_folder(std::move(folder))
{
    QDir().mkpath(QString::fromStdString(m_folder));
}

std::string AccountStore::path(const char *name) const
{
    return m_folder + "/" + name;
}

std::string AccountStore::tokenFilePath() const
{
    return path("varsk-token.bin");
}

std::string AccountStore::deviceValue(const char *key) const
{
    const std::string file = path("varsk-device.json");
    json ids = readJson(file);
    if (!ids.value("device_id", "").empty() && !ids.value("udid", "").empty())
        return ids[key].get<std::string>();
    ids = {{"device_id", randomId()}, {"udid", randomId()}};
    writePrivate(file, QByteArray::fromStdString(ids.dump()));
    return ids[key].get<std::string>();
}

std::string AccountStore::deviceId() const
{
    return deviceValue("device_id");
}

std::string AccountStore::udid() const
{
    return deviceValue("udid");
}

std::optional<RememberedAccount> AccountStore::remembered() const
{
    const json record = readJson(path("varsk-account.json"));
    if (record.value("account_id", "").empty())
        return std::nullopt;
    RememberedAccount account;
    account.accountId = record.value("account_id", "");
    account.sdkuid = record.value("sdkuid", "");
    account.accountName = record.value("account_name", "");
    account.rememberAccount = record.value("remember_account", false);
    account.rememberPassword = record.value("remember_password", false);
    QFile sealed(QString::fromStdString(tokenFilePath()));
    if (account.rememberPassword && sealed.open(QIODevice::ReadOnly))
        account.token = platform::SecretBox::forCurrentUser().unprotect(sealed.readAll()).toStdString();
    return account;
}

bool AccountStore::remember(const RememberedAccount &account) const
{
    const json record = {{"account_id", account.accountId},
                         {"sdkuid", account.sdkuid},
                         {"account_name", account.rememberAccount ? account.accountName : ""},
                         {"remember_account", account.rememberAccount},
                         {"remember_password", account.rememberPassword}};
    if (!writePrivate(path("varsk-account.json"), QByteArray::fromStdString(record.dump())))
        return false;
    if (!account.rememberPassword || account.token.empty()) {
        forgetToken();
        return true;
    }
    const QByteArray sealed =
        platform::SecretBox::forCurrentUser().protect(QByteArray::fromStdString(account.token));
    return !sealed.isEmpty() && writePrivate(tokenFilePath(), sealed);
}

void AccountStore::forgetToken() const
{
    ::unlink(tokenFilePath().c_str());
}

void AccountStore::forgetAccount(const std::string &sdkuid) const
{
    const json record = readJson(path("varsk-account.json"));
    if (record.value("sdkuid", "") != sdkuid)
        return;
    ::unlink(path("varsk-account.json").c_str());
    forgetToken();
}

} // namespace varskstub
