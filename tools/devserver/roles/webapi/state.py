"""What the web API remembers between requests. Kept in memory; `reset` restores the start."""

import copy
import secrets
import threading


def fresh_token(prefix):
    return prefix + secrets.token_hex(12)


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
            self.friends = list(users["friends"])
            self.pins = []                # pinned friends' user ids, latest first
            self.remarks = {a["login"]["id"]: a["friend"]["remark_name"]
                            for a in users["accounts"]}
            self.requests = [dict(r) for r in users["pending_requests"]]  # received
            self.sent_requests = []       # user ids the player asked
            self.read = set()             # message ids marked read
            self.popped = set()           # message ids marked shown in a pop-up
            self.processed_rules = set()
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

    def sign_in(self, user_id):
        sid = fresh_token("sid-")
        with self.lock:
            self.sessions[sid] = user_id
        return sid
