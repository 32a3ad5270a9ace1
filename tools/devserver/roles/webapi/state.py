"""What the web API remembers between requests. Kept in memory; `reset` restores the start."""

import copy
import secrets
import threading


def fresh_token(prefix):
    return prefix + secrets.token_hex(12)


class Social:
    """One user's friends data."""

    def __init__(self, friends, requests, remarks):
        self.friends = friends        # user ids in the server's order
        self.pins = []                # pinned friends' user ids, latest first
        self.remarks = remarks        # friend's user id -> the remark name this user gave
        self.requests = requests      # received: {"request_id", "user_id"}
        self.sent_requests = []       # user ids this user asked


class State:
    def __init__(self, catalogue):
        self._catalogue = catalogue
        self.lock = threading.RLock()
        self.reset()

    def reset(self):
        users = self._catalogue.users
        with self.lock:
            self.sessions = {}            # sid -> user id
            self.ws_tokens = {}           # websocket token -> the sid it was issued for
            self.login_codes = {}         # sign-in code -> user id
            self.hidden = set()           # app ids
            self.removed = set()          # app ids
            self.settings = copy.deepcopy(users["settings"])
            self.socials = {}             # user id -> that user's Social record
            self.statuses = {}            # user id -> online-status fields a test set
            self.remark_refusal = None    # {"code", "msg"} that remark names get, when set
            self.read = set()             # message ids marked read
            self.popped = set()           # message ids marked shown in a pop-up
            self.processed_rules = set()
            self.sent_messages = []       # messages that webapi.notify added to the box
            self.ticks = {}               # tick record id -> {"app_id", "ticks", "exited"}
            self.next_tick_id = 1
            self.tickets = {}             # QR sign-in code -> ticket
            self.gained = set()           # goods ids gained for free
            self.trials = set()           # goods ids on trial
            self.goods = {}               # app id -> a test's goods fields and claim answers
            self.orders = {}              # order id -> order status (0, still open, when absent)
            self.reported_orders = set()  # order ids whose set status the order query answered
            self.third_party = copy.deepcopy(users["third_party_accounts"])
            self.pin_actions = copy.deepcopy(
                self._catalogue.accounts[users["player"]]["user"]["age_info"]["pin_authorized_actions"])
            self.fp_tokens = set()
            self.upload_count = 0         # uploads are numbered; their bytes are not kept
            self.latest = {}              # app id -> the version published as its latest build

    def social(self, user_id):
        """The friends data of `user_id`, made on first use: the catalogue's player and the social
        account (social.json) start with their catalogue data, every other user with none. Call it
        under `lock`."""
        if user_id not in self.socials:
            users, social = self._catalogue.users, self._catalogue.social
            if user_id == users["player"]:
                record = Social(
                    friends=list(users["friends"]),
                    requests=[dict(r) for r in users["pending_requests"]],
                    remarks={a["login"]["id"]: a["friend"]["remark_name"]
                             for a in users["accounts"]})
            elif user_id == social["account"]["id"]:
                record = Social(friends=list(social["friends"]),
                                requests=[dict(r) for r in social["pending_requests"]], remarks={})
                record.pins = list(social["pins"])
                record.sent_requests = list(social.get("sent_requests", []))
            else:
                record = Social(friends=[], requests=[], remarks={})
            self.socials[user_id] = record
        return self.socials[user_id]

    def sign_in(self, user_id):
        sid = fresh_token("sid-")
        with self.lock:
            self.sessions[sid] = user_id
        return sid
