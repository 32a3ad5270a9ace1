"""The sample catalogue (tools/devserver/catalogue): games, users, messages, configuration and
download information, read once at start. Game content is generated here, deterministically, or
taken from a file's "text" or "source", or packed (7z) from an "archive" of such files, so that
the sizes and checksums that download replies name describe the bytes served at their url."""

import copy
import hashlib
import json
import os
import subprocess
import tempfile

import xxhash

import content
from server import log

CATALOGUE_DIR = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "catalogue"))
CONTENT_PREFIX = "/content/"


def merged(base, override):
    """`base` with `override` laid over it: objects merge key by key, anything else replaces."""
    result = copy.deepcopy(base)
    for key, value in override.items():
        if isinstance(value, dict) and isinstance(result.get(key), dict):
            result[key] = merged(result[key], value)
        else:
            result[key] = copy.deepcopy(value)
    return result


# A search result's relation when the searcher is neither their friend nor has asked them.
STRANGER = 4


def social_accounts(social, template):
    """The full accounts of the social account and its users (social.json), shaped as the
    player's account `template`."""
    def account(user, playing_apps, email, password=""):
        uid = user["id"]
        login = dict(copy.deepcopy(template["login"]), id=uid, name=user["name"],
                     account_id="acc-" + uid, account_name=email, avatar=user["avatar"],
                     personalized_signature="Hello from " + user["name"])
        record = dict(copy.deepcopy(template["user"]), id=uid, name=user["name"],
                      avatar=user["avatar"], account_id="acc-" + uid, account_name=email)
        accounts = [{"is_playing": n == 0 and bool(user.get("playing")), "app_id": 7 + n,
                     "display_name": "Game %d" % (7 + n),
                     "icon": "https://127.0.0.1:18443/static/%d/icon.png" % (7 + n),
                     "main_image": "https://127.0.0.1:18443/static/%d/main.png" % (7 + n),
                     "role_data": [{"role_id": "r-%s-%d-%d" % (uid, n, r),
                                    "role_name": "%s %d" % (user["name"], r + 1),
                                    "server_id": "s1", "server_name": "Dawn",
                                    "head_icon": "https://127.0.0.1:18443/static/role/%s.png" % uid}
                                   for r in range(n % 3)]}
                    for n in range(user.get("accounts", 0))]
        return {"account_id": "acc-" + uid, "password": password, "email": email,
                "login": login, "user": record,
                "friend": {"id": uid, "name": user["name"], "avatar": user["avatar"],
                           "remark_name": "", "friend_type": STRANGER},
                "online_status": {"user_id": uid, "is_online": user.get("online", True),
                                  "playing_apps": playing_apps,
                                  "client_device_count": user.get("devices", 1)},
                "game_accounts": {"is_visible": user.get("visible", True),
                                  "playing_apps": [{"app_id": a["app_id"]} for a in playing_apps],
                                  "game_accounts": accounts}}

    own = social["account"]
    made = {own["id"]: account(own, [own["playing_app"]], own["email"], own["password"])}
    for user in social["users"]:
        apps = [{"app_id": a, "display_name": "Game %d" % a, "device_ids": ["device-" + user["id"]]}
                for a in user.get("playing", [])]
        made[user["id"]] = account(user, apps, user["email"])
    return made


def content_bytes(seed, size):
    """`size` bytes that depend only on `seed`: SHA-256 of the seed and a block counter."""
    block_count = -(-size // hashlib.sha256().digest_size)
    return b"".join(hashlib.sha256("{}#{}".format(seed, counter).encode()).digest()
                    for counter in range(block_count))[:size]


class ContentFile:
    """One served file: its catalogue entry and the bytes behind it."""

    def __init__(self, url_path, path, data):
        self.url_path = url_path
        self.path = path
        self.size = len(data)
        self.data = data
        self.md5 = hashlib.md5(self.data).hexdigest()
        self.xxh = xxhash.xxh64(self.data, seed=0).hexdigest()

    def entry(self, base_url, op=0):
        return {"path": self.path, "size": self.size, "md5": self.md5, "xxh": self.xxh,
                "url": base_url + self.url_path, "op": op}


class Catalogue:
    def __init__(self, directory=CATALOGUE_DIR, sources=None):
        self.directory = directory
        self.sources = dict(sources or {})
        self._unresolved = set()
        self.games = self._load("games.json")
        self.users = self._load("users.json")
        self.messages = self._load("messages.json")
        self.config = self._load("config.json")
        self.downloads = self._load("downloads.json")
        self.entries = {}
        for game in self.games["games"]:
            entry = merged(merged(self.games["full_entry"], self.games["common"]), game)
            self.entries[entry["app_id"]] = entry
        self.accounts = {a["login"]["id"]: a for a in self.users["accounts"]}
        self.social = self._load("social.json")
        self.accounts.update(social_accounts(self.social, self.accounts[self.users["player"]]))
        self.files = {}
        self._generate_content()

    def _load(self, name):
        with open(os.path.join(self.directory, name), encoding="utf-8") as f:
            return json.load(f)

    def title_file(self, name):
        with open(os.path.join(self.directory, "titles", name), "rb") as f:
            return f.read()

    def texts(self):
        """The text of every catalogue file and title file, and of the accounts made from
        social.json (their game and role pictures)."""
        for folder in (self.directory, os.path.join(self.directory, "titles")):
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                if os.path.isfile(path):
                    with open(path, encoding="utf-8", errors="replace") as f:
                        yield f.read()
        yield json.dumps(social_accounts(self.social, self.accounts[self.users["player"]]))

    # Content -----------------------------------------------------------------------------------

    def _archive_bytes(self, owner, entry):
        """A 7z archive of the entry's "archive" members (each a file entry of its own, by
        "path"), packed with 7zz when the server starts."""
        with tempfile.TemporaryDirectory() as folder:
            tree = os.path.join(folder, "tree")
            for member in entry["archive"]:
                path = os.path.join(tree, member["path"])
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(self._entry_bytes(owner, member))
            archive = os.path.join(folder, "packed.7z")
            subprocess.run(["7zz", "a", "-t7z", "-bd", "-bso0", archive, "."], cwd=tree,
                           check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
            with open(archive, "rb") as f:
                return f.read()

    def _entry_bytes(self, owner, entry):
        """The bytes of a catalogue file: its "text" (UTF-8), the file of its "source" (a name the
        server was started with, `--source NAME=PATH`), else bytes that depend only on the owner,
        path and size, so that a file that two versions list alike is the same file; an
        "archive" entry is a 7z archive of its members. The files of a source the server was not
        given are served empty."""
        if "source" in entry and entry["source"] not in self.sources:
            if entry["source"] not in self._unresolved:
                self._unresolved.add(entry["source"])
                log("catalogue: the files of source {!r} are served empty; name its file with "
                    "--source {}=PATH".format(entry["source"], entry["source"]))
            return b""
        if "archive" in entry:
            return self._archive_bytes(owner, entry)
        given = content.given_bytes(entry, self.sources)
        if given is not None:
            return given
        return content_bytes("{}/{}/{}".format(owner, entry["path"], entry["size"]), entry["size"])

    def _add_file(self, url_path, owner, entry):
        served = ContentFile(url_path, entry["path"], self._entry_bytes(owner, entry))
        self.files[url_path] = served
        return served

    def _generate_content(self):
        for app_id, app in self.downloads["apps"].items():
            for version, entries in app["versions"].items():
                for entry in entries:
                    self._add_file("{}{}/{}/{}".format(CONTENT_PREFIX, app_id, version, entry["path"]),
                                   app_id, entry)
            for entry in app.get("info", {}).get("protection_files_v2", []):
                self._add_file("{}{}/protection/{}".format(CONTENT_PREFIX, app_id, entry["path"]),
                               app_id, entry)
            for dlc in app.get("dlcs", []):
                for entry in dlc["files"]:
                    self._add_file("{}dlc/{}/{}/{}".format(CONTENT_PREFIX, dlc["app_content_id"],
                                                           dlc["version_code"], entry["path"]),
                                   dlc["app_content_id"], entry)

    def version_files(self, app_id, version):
        """The served files of one version of an app, in catalogue order; None when unknown."""
        app = self.downloads["apps"].get(str(app_id))
        if app is None or version not in app["versions"]:
            return None
        return [self.files["{}{}/{}/{}".format(CONTENT_PREFIX, app_id, version, e["path"])]
                for e in app["versions"][version]]

    def protection_files(self, app_id):
        app = self.downloads["apps"][str(app_id)]
        return [self.files["{}{}/protection/{}".format(CONTENT_PREFIX, app_id, e["path"])]
                for e in app.get("info", {}).get("protection_files_v2", [])]

    def dlc_files(self, dlc):
        return [self.files["{}dlc/{}/{}/{}".format(CONTENT_PREFIX, dlc["app_content_id"],
                                                   dlc["version_code"], e["path"])]
                for e in dlc["files"]]
