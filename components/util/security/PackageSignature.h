// The signature check of downloaded update packages. A package is published with a detached
// Ed25519 signature (64 bytes) over its exact bytes at its own address with ".sig" appended to
// the path. The public key is the file that the setting "update/packagePublicKeyFile" names: the
// Base64 of the 32 key bytes, blanks and line ends around it allowed. A missing, unreadable or
// malformed key refuses every package.
//
// Every refusal gives false and the reason in `reason`; nothing here logs or throws.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace PackageSignature {

inline constexpr int kSignatureBytes = 64;
inline constexpr int kPublicKeyBytes = 32;

// The setting that names the public key file.
QString publicKeyFileSetting();

// The signature's address: `package` with ".sig" appended to its path, query kept.
QUrl signatureUrl(const QUrl &package);

// The key in the file at `path`; nothing, with the reason, when it is missing, unreadable or not
// Base64 of 32 bytes.
std::optional<QByteArray> readPublicKey(const QString &path, QString *reason);
// The key of the file that the setting names (ServiceSettings).
std::optional<QByteArray> configuredPublicKey(QString *reason);

// True when `signature` is the signature by `publicKey` of the whole content of the regular file
// open for reading at `fd` (read from its start; the file position is not used).
bool verifyFile(int fd, const QByteArray &signature, const QByteArray &publicKey, QString *reason);

// verifyFile with the configured key.
bool verifyPackage(int fd, const QByteArray &signature, QString *reason);

} // namespace PackageSignature
