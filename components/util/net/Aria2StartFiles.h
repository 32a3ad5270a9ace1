// The private files an aria2 start needs, shared by the client's and the self-updater's engines.
//
// The RPC secret is random per start and travels only in the "--conf-path" file
// "<runtime dir>/aria2/<port>.conf" (the folder 0700, the file 0600, never followed through a
// link), as "rpc-secret=<64 hex digits>"; every XML-RPC call then carries "token:<secret>" first.
// The CA bundle is for "--ca-certificate", which replaces aria2's default roots: it holds the
// system roots and the extra CA of the setting "service/caFile".
#pragma once

#include <QString>

class Aria2SecretFile
{
public:
    Aria2SecretFile() = default;
    // Removes the file.
    ~Aria2SecretFile();
    Aria2SecretFile(const Aria2SecretFile &) = delete;
    Aria2SecretFile &operator=(const Aria2SecretFile &) = delete;

    // Writes a fresh secret into the file of `port`; false (and nothing left) when it cannot.
    bool write(int port);
    // Deletes the file; nothing when there is none.
    void remove();

    // Empty until written, and again after remove.
    QString path() const { return m_path; }
    // Kept after remove: the running aria2 still expects it.
    QString secret() const { return m_secret; }

private:
    QString m_path;
    QString m_secret;
};

namespace Aria2StartFiles {

// The bundle "<cache>/aria2/ca-bundle.pem", rewritten; empty when the setting names no readable
// file or the bundle cannot be written (aria2 then keeps its default roots).
QString caBundle();

} // namespace Aria2StartFiles
