"""The request-cipher format, written apart from the client's code so that it checks it.

A text is scrambled by adding a byte offset (mod 256) to every byte, then written as standard
Base64 in lines of 64 characters, each line (the last one too) ended by CR LF.
"""

import base64
import binascii
import string

_ALPHABET = set(string.ascii_letters + string.digits + "+/=")


class CipherError(ValueError):
    pass


def encode(plain: bytes, offset: int) -> bytes:
    if not plain:
        return b""
    shifted = bytes((b + offset) % 256 for b in plain)
    text = base64.b64encode(shifted)
    return b"".join(text[i:i + 64] + b"\r\n" for i in range(0, len(text), 64))


def decode(scrambled: bytes, offset: int) -> bytes:
    """The plain bytes up to the first zero byte; CipherError for text that is not the format."""
    text = scrambled.replace(b"\r", b"").replace(b"\n", b"").decode("latin-1")
    if not text or any(c not in _ALPHABET for c in text):
        raise CipherError("not Base64")
    try:
        shifted = base64.b64decode(text, validate=True)
    except binascii.Error as e:
        raise CipherError(str(e)) from e
    plain = bytes((b - offset) % 256 for b in shifted)
    return plain.split(b"\0", 1)[0]
