// The downloader's command line and its signature: the options parsed as the entry parses them,
// the version checks, the signature check over the arguments, and the signing-key file the
// client hands over. Odd first byte: the input is a key file; even: arguments, one per line.
#include "DownloaderSupport.h"
#include "FuzzSupport.h"

#include "CmdOption.h"
#include "security/SecKey.h"
#include "utils/seckey/SecKey.h"

#include <QFile>

#include <sodium.h>

#include <string>
#include <vector>

using namespace fetchrelay;

namespace {

// Any 32-byte master key: the fuzzer has to get past the sealing, not guess the key.
const std::string kMasterKeyHex(64, '7');

// The signing key pair of the seeds, from a fixed seed.
struct SigningKey
{
    SigningKey()
    {
        const unsigned char seed[crypto_sign_SEEDBYTES] = {0x42};
        std::string pk(crypto_sign_PUBLICKEYBYTES, '\0');
        std::string sk(crypto_sign_SECRETKEYBYTES, '\0');
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char *>(pk.data()),
                                 reinterpret_cast<unsigned char *>(sk.data()), seed);
        publicKey = pk;
        secretKey = QByteArray::fromStdString(sk);
    }
    std::string publicKey;
    QByteArray secretKey;
};

const SigningKey &signingKey()
{
    static const SigningKey key;
    return key;
}

// A signed command line as the client writes it, and key files of both schemes.
void writeSeeds()
{
    const QStringList args
        = {"--gameid:12",
           "--contentid:120",
           "--subport:5001",
           "--pubport:5002",
           "--path:L2dhbWVzL+a4uOaIjw==",
           "--env:qa",
           "--oversea:1",
           "--targetVersion:1.2.0.7",
           "--originVersion:1.1.0.3",
           "--targetDLC:W3siYXBwX2NvbnRlbnRfaWQiOjgsInZlcnNpb25fY29kZSI6IjEifV0=",
           "--originDLC:",
           "--scene:1",
           "--rateLimit:1024",
           "--deviceId:dev-1",
           "--isSSD:1",
           "--isRepairMode:0",
           "--repairListPath:"};
    QStringList signedArgs = args;
    signedArgs.append(SecKey::signTokens(signingKey().secretKey, args));
    fuzz::writeSeed("signed-args", '\0', signedArgs.join('\n').toStdString());
    const QByteArray master = QByteArray::fromHex(QByteArray::fromStdString(kMasterKeyHex));
    for (int scheme : {1, 2}) {
        const KeyFileResult key = SecKey(master).createKeyFile(
            QString::fromStdString(fuzz::isolate()) + "/home", SecKey::Scheme(scheme));
        QFile file(key.path);
        if (!key.ok || !file.open(QIODevice::ReadOnly))
            std::abort();
        fuzz::writeSeed("keyfile-" + std::to_string(scheme), '\1', file.readAll().toStdString());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::downloaderRun();
    signingKey();
    if (!fuzz::seedsFolder().empty()) {
        writeSeeds();
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] & 1) {
        fuzz::MemoryFile keyFile(rest);
        const seckey::LoadResult key = seckey::Load(keyFile.path(), kMasterKeyHex);
        if (!key.err)
            (void)seckey::fingerprint(key.publicKey);
        return 0;
    }
    std::vector<std::string> args = fuzz::split(rest, '\n');
    args.insert(args.begin(), "fetchrelay");
    std::vector<std::string> errors;
    cmd::CmdLine line(args, errors);
    const cmd::CmdOption option = line.parseCmdOption();
    (void)cmd::checkVersionFormat(option.targetVersion);
    (void)cmd::checkVersionFormat(option.originVersion);
    (void)cmd::parseDecimal(option.rateLimit);
    (void)seckey::Verify(signingKey().publicKey,
                         std::vector<std::string>(args.begin() + 1, args.end()));
    return 0;
}
