/*
 * Reads the number in a skin's version.txt, from a folder or a ZIP file, and compares it with
 * kSkinVersion. CheckSkinVersion starts the log text and picks the branch. Each branch works on
 * its own copy of the SkinCheck, adds to that text, and returns through Failed at the first step
 * that fails or with passed set at the end.
 */
#include "skin_check.h"

#include "skin_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// In bytes, 4 * 1024 * 1024; an entry of exactly this size is still accepted.
constexpr qint64 kLargestVersionFile = 4194304;

// The leading decimal number (blanks and a sign first), when there is one that fits 32 bits.
std::optional<std::int32_t> LeadingNumber(const QByteArray &text)
{
    const std::string terminated = text.toStdString();
    const char *begin = terminated.c_str();
    char *end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // Parsing stops at the first character that is no digit, so " 45\r\n" and "45.2" both give 45.
    // "abc" leaves end at begin, and 3000000000 fits long long but not 32 bits; both give nothing.
    if (end == begin || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

SkinCheck Failed(SkinCheck check, const std::string &line, int code)
{
    check.text += line + "\n";
    check.code = code;
    return check;
}

SkinCheck CheckFolder(SkinCheck check, const std::string &path)
{
    if (path.empty())
        return Failed(check, "check failed: resPath.length = 0", 4);
    // back() needs the non-empty path ensured above. "skin" and "skin/" both lead to
    // "skin/version.txt".
    const bool separated = path.back() == '/' || path.back() == '\\';
    const std::string file = path + (separated ? "" : "/") + "version.txt";
    if (!QFileInfo(QString::fromStdString(file)).isFile())
        return Failed(check, "check failed: file path not exist: path[" + file + "]", 4);
    QFile version(QString::fromStdString(file));
    if (!version.open(QIODevice::ReadOnly))
        return Failed(check, "check failed: can not ReadFileToString", 4);
    const QByteArray text = version.readAll();
    // Holds the whole file text, line ends included, whereas the ZIP branch stores only the parsed
    // number: "45\n" here, "45" there.
    check.version = text.toStdString();
    const std::optional<std::int32_t> number = LeadingNumber(text);
    // An empty optional compares unequal to any number, so a file without a usable number is a
    // version mismatch (code 3) and is logged as version 0.
    if (number != kSkinVersion)
        return Failed(check,
                      "check failed: version not equal SKILL_VERSION: version["
                          + std::to_string(number.value_or(0)) + "] SKIN_VERSION["
                          + std::to_string(kSkinVersion) + "]",
                      3);
    check.text += "check FILE_PATH passed\n";
    check.passed = true;
    return check;
}

SkinCheck CheckZip(SkinCheck check, const std::string &path)
{
    // A relative path is resolved against this directory, so the log needs it to explain a file
    // that was not found.
    check.text += "current path is :" + QDir::currentPath().toStdString() + "\n";
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        return Failed(check, "check failed: zip file path not exist: zipFilePath[" + path + "]", 4);
    QFile zip(file);
    if (!zip.open(QIODevice::ReadOnly))
        return Failed(check, "check failed: open skin file failed", 4);
    Tolv_DuiLib::SkinSource archive;
    if (!archive.SetZip(zip.readAll()))
        return Failed(check, "check failed: OpenZip failed", 4);
    const std::optional<QByteArray> version = archive.ReadIgnoringCase(QStringLiteral("version.txt"));
    if (!version)
        return Failed(check, "check failed: find file[version.txt] in zip failed", 4);
    // An empty entry ends here with code 4, while an empty file in a folder gets as far as the
    // comparison and ends with code 3.
    if (version->isEmpty() || version->size() > kLargestVersionFile)
        return Failed(check,
                      "check failed: zip item file size not valid: ["
                          + std::to_string(version->size()) + "]",
                      4);
    const std::int32_t number = LeadingNumber(*version).value_or(0);
    check.version = std::to_string(number);
    if (number != kSkinVersion)
        return Failed(check,
                      "check failed: zip file version not valid: [" + check.version + "] ["
                          + std::to_string(kSkinVersion) + "]",
                      3);
    check.text += "check ZIP_FILE_PATH passed\n";
    check.passed = true;
    return check;
}

} // namespace

SkinCheck CheckSkinVersion(int type, const std::string &path)
{
    SkinCheck check;
    check.text = "call CheckSkinVersion, type[" + std::to_string(type) + "] resPath[" + path + "]\n";
    switch (type) {
    case 1:
        return CheckFolder(check, path);
    case 2:
        return CheckZip(check, path);
    default:
        return Failed(check, "check failed: type not supported", -1);
    }
}
