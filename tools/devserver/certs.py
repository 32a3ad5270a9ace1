"""The server's certificate authority and its TLS certificate.

The CA (EC P-256, valid for 20 years) is kept across restarts, so that the programs' trust
setting stays valid. The server certificate is renewed when it expires, when the CA changes and
when the set of names it must carry changes.
"""

import datetime
import ipaddress
import os

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID

CA_DAYS = 20 * 365
SERVER_DAYS = 365
RENEW_BEFORE = datetime.timedelta(days=1)


class Paths:
    def __init__(self, state_dir):
        self.state_dir = state_dir
        self.ca_key = os.path.join(state_dir, "ca.key")
        self.ca_cert = os.path.join(state_dir, "ca.pem")
        self.server_key = os.path.join(state_dir, "server.key")
        self.server_cert = os.path.join(state_dir, "server.pem")


def _now():
    return datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)


def _write(path, data, mode):
    """Writes atomically with the given mode."""
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, mode)
    with os.fdopen(fd, "wb") as f:
        f.write(data)
    os.chmod(tmp, mode)
    os.replace(tmp, path)


def _write_key(path, key):
    _write(path, key.private_bytes(serialization.Encoding.PEM,
                                   serialization.PrivateFormat.PKCS8,
                                   serialization.NoEncryption()), 0o600)


def _write_cert(path, cert):
    _write(path, cert.public_bytes(serialization.Encoding.PEM), 0o644)


def _load(paths_key, paths_cert):
    try:
        with open(paths_key, "rb") as f:
            key = serialization.load_pem_private_key(f.read(), password=None)
        with open(paths_cert, "rb") as f:
            cert = x509.load_pem_x509_certificate(f.read())
    except (OSError, ValueError):
        return None, None
    return key, cert


def _valid_now(cert):
    now = _now()
    return cert.not_valid_before <= now and now + RENEW_BEFORE < cert.not_valid_after


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "ZorvaGames devserver"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _make_ca(paths):
    key = ec.generate_private_key(ec.SECP256R1())
    name = _name("ZorvaGames devserver CA")
    now = _now()
    cert = (x509.CertificateBuilder()
            .subject_name(name).issuer_name(name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(minutes=5))
            .not_valid_after(now + datetime.timedelta(days=CA_DAYS))
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=False, content_commitment=False,
                                         key_encipherment=False, data_encipherment=False,
                                         key_agreement=False, key_cert_sign=True, crl_sign=True,
                                         encipher_only=False, decipher_only=False), critical=True)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()),
                           critical=False)
            .sign(key, hashes.SHA256()))
    _write_key(paths.ca_key, key)
    _write_cert(paths.ca_cert, cert)
    return key, cert


def _subject_names(names):
    """DNS names and IP addresses of the server certificate, in a stable order."""
    entries = []
    for name in names:
        try:
            entries.append(x509.IPAddress(ipaddress.ip_address(name)))
        except ValueError:
            entries.append(x509.DNSName(name))
    return entries


def _names_of(cert):
    try:
        san = cert.extensions.get_extension_for_class(x509.SubjectAlternativeName).value
    except x509.ExtensionNotFound:
        return set()
    return set(str(v) for v in san.get_values_for_type(x509.DNSName)) | set(
        str(v) for v in san.get_values_for_type(x509.IPAddress))


def _issue(ca_key, ca_cert, names, not_before, not_after):
    """A server key and certificate for `names`, signed by the CA."""
    key = ec.generate_private_key(ec.SECP256R1())
    cert = (x509.CertificateBuilder()
            .subject_name(_name("ZorvaGames devserver"))
            .issuer_name(ca_cert.subject)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(not_before)
            .not_valid_after(not_after)
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]),
                           critical=False)
            .add_extension(x509.SubjectAlternativeName(_subject_names(names)), critical=False)
            .add_extension(x509.SubjectKeyIdentifier.from_public_key(key.public_key()),
                           critical=False)
            .add_extension(x509.AuthorityKeyIdentifier.from_issuer_public_key(
                ca_key.public_key()), critical=False)
            .sign(ca_key, hashes.SHA256()))
    return key, cert


def _make_server(paths, ca_key, ca_cert, names):
    now = _now()
    key, cert = _issue(ca_key, ca_cert, names, now - datetime.timedelta(minutes=5),
                       now + datetime.timedelta(days=SERVER_DAYS))
    _write_key(paths.server_key, key)
    _write_cert(paths.server_cert, cert)


def expired(paths, name):
    """A certificate of the server's CA for `name` that expired yesterday, as (cert, key) file
    paths in the state folder; made anew each time."""
    ca_key, ca_cert = _load(paths.ca_key, paths.ca_cert)
    now = _now()
    key, cert = _issue(ca_key, ca_cert, [name], now - datetime.timedelta(days=30),
                       now - datetime.timedelta(days=1))
    cert_path = os.path.join(paths.state_dir, "expired.pem")
    key_path = os.path.join(paths.state_dir, "expired.key")
    _write_key(key_path, key)
    _write_cert(cert_path, cert)
    return cert_path, key_path


def _server_usable(cert, ca_key, ca_cert, names):
    if cert is None or not _valid_now(cert) or cert.issuer != ca_cert.subject:
        return False
    try:
        issuer_id = cert.extensions.get_extension_for_class(
            x509.AuthorityKeyIdentifier).value.key_identifier
    except x509.ExtensionNotFound:
        return False
    return (issuer_id == x509.SubjectKeyIdentifier.from_public_key(ca_key.public_key()).digest
            and _names_of(cert) == set(names))


def ensure(state_dir, names):
    """Makes or reuses the CA and the server certificate for `names`; returns their Paths."""
    os.makedirs(state_dir, mode=0o700, exist_ok=True)
    os.chmod(state_dir, 0o700)
    paths = Paths(state_dir)

    ca_key, ca_cert = _load(paths.ca_key, paths.ca_cert)
    if ca_cert is None or not _valid_now(ca_cert):
        ca_key, ca_cert = _make_ca(paths)

    _, server_cert = _load(paths.server_key, paths.server_cert)
    if not _server_usable(server_cert, ca_key, ca_cert, names):
        _make_server(paths, ca_key, ca_cert, names)
    return paths
