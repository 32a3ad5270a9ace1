"""The key pair that signs the update packages the server publishes.

Made at the first start in the state folder, beside the CA, and kept across restarts:
"update-key.pem" (the private key, PKCS#8, 0600) and "update-key.pub" (the Base64 of the 32 raw
public key bytes, the form the programs' setting "update/packagePublicKeyFile" names). A package
is published with "<package>.sig": the 64-byte detached Ed25519 signature of its exact bytes.
"""

import base64
import os

from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import ed25519

import certs

SIGNATURE_SUFFIX = ".sig"


class UpdateKey:
    def __init__(self, state_dir):
        self.private_path = os.path.join(state_dir, "update-key.pem")
        self.public_path = os.path.join(state_dir, "update-key.pub")
        self._key = self._load() or self._make()

    def _load(self):
        try:
            with open(self.private_path, "rb") as f:
                key = serialization.load_pem_private_key(f.read(), password=None)
        except (OSError, ValueError):
            return None
        if not isinstance(key, ed25519.Ed25519PrivateKey) or not os.path.exists(self.public_path):
            return None
        return key

    def _make(self):
        key = ed25519.Ed25519PrivateKey.generate()
        certs._write(self.private_path,
                     key.private_bytes(serialization.Encoding.PEM,
                                       serialization.PrivateFormat.PKCS8,
                                       serialization.NoEncryption()), 0o600)
        public = key.public_key().public_bytes(serialization.Encoding.Raw,
                                               serialization.PublicFormat.Raw)
        certs._write(self.public_path, base64.b64encode(public) + b"\n", 0o644)
        return key

    def sign(self, data):
        return self._key.sign(data)

    def publish(self, path, data):
        """Writes `data` to `path` and its signature to `path` + ".sig"."""
        certs._write(path, data, 0o644)
        certs._write(path + SIGNATURE_SUFFIX, self.sign(data), 0o644)
