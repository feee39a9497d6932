"""How the reader scripts print a frame's value: binary data as its
SHA-256, a list as its items joined by "/"."""
import hashlib


def shown(value):
    if isinstance(value, bytes):
        return "sha256:" + hashlib.sha256(value).hexdigest()
    if isinstance(value, list):
        return "/".join(shown(v) for v in value)
    return str(value)
