"""The message box and push rules: notifications and reservation messages with their read and
pop-up marks, unread counts per page view, and processed push rules. Lists run newest first; the
catalogue's addresses of this server name the listener that a request reached.

Control command:
  webapi.notify {title, abstract?}   a new unread platform message (page view 1) for the desktop
                                     pop-up and the message list, newest of all; answers {id}. The
                                     client sees it the next time it asks for its unread counts.
"""

import copy
import json
import time

from .routing import BadRequest, ok, refuse

UNKNOWN_MESSAGE = 4004
UNREAD = 1
READ = 2
PUSH_VIEW = 1
# A sent message's card opens the page of this game, and shows for this long.
SENT_MESSAGE_GAME = 12
SENT_MESSAGE_SECONDS = 120


class Messages:
    def __init__(self, catalogue, state):
        self.catalogue = catalogue
        self.state = state

    def _catalogued(self):
        """The platform notifications, then the reservation messages (page view 4)."""
        messages = self.catalogue.messages
        with self.state.lock:
            sent = list(self.state.sent_messages)
        return messages["notifications"] + messages.get("reservations", []) + sent

    def _notifications(self):
        """Every notification as it stands now (status and pop-up marks applied)."""
        notes = copy.deepcopy(self._catalogued())
        with self.state.lock:
            for note in notes:
                if note["id"] in self.state.read:
                    note["status"] = READ
                if note["id"] in self.state.popped:
                    note["need_pop_up"] = 0
        return notes

    def _counts(self):
        unread = [n for n in self._notifications() if n["status"] == UNREAD]
        views = sorted({n["page_view"] for n in unread})
        return {"count": len(unread),
                "unread_cnt": [{"page_view": v, "count": sum(1 for n in unread if n["page_view"] == v)}
                               for v in views]}

    def messages(self, call):
        index, size = call.int_arg("page_index"), call.int_arg("page_size")
        if index < 1 or size < 1:
            raise BadRequest("page_index and page_size start at 1")
        notes = sorted(self._notifications(), key=lambda n: n["id"], reverse=True)
        if call.has("page_view"):
            view, status = call.int_arg("page_view"), call.int_arg("status")
            notes = [n for n in notes if n["page_view"] == view and n["status"] == status]
        else:
            reservations = {n["id"] for n in self.catalogue.messages.get("reservations", [])}
            notes = [n for n in notes if n["id"] not in reservations]
        start = (index - 1) * size
        return ok({"msg_list": notes[start:start + size]})

    def unread(self, call):
        return ok(self._counts())

    def mark_read(self, call):
        msg_id = call.body().get("msg_id")
        if not isinstance(msg_id, int):
            raise BadRequest("msg_id must be a JSON integer")
        if msg_id not in {n["id"] for n in self._catalogued()}:
            return refuse(UNKNOWN_MESSAGE, "message not found")
        with self.state.lock:
            self.state.read.add(msg_id)
        return ok({"unread_data": self._counts()})

    def mark_pop_up(self, call):
        text = call.body().get("msg_ids")
        try:
            ids = json.loads(text) if isinstance(text, str) else None
        except ValueError:
            ids = None
        if not isinstance(ids, list) or not all(isinstance(i, int) for i in ids):
            raise BadRequest("msg_ids must be the text of a JSON array of numbers")
        with self.state.lock:
            self.state.popped.update(ids)
        return ok({})

    def notify(self, message):
        """webapi.notify: see the module's text."""
        now = int(time.time())
        with self.state.lock:
            known = [n["id"] for n in self._catalogued()]
            note = {"id": max(known) + 1, "origin_msg_id": 0, "status": UNREAD, "need_pop_up": 1,
                    "create_time": now, "update_time": now, "relate_type": 6,
                    "msg_data": {"msg_title": str(message["title"]), "msg_side_img": "",
                                 "msg_abstract": str(message.get("abstract", "")),
                                 "msg_text": str(message["title"]), "msg_tag": "", "msg_link": "",
                                 "popup_display_seconds": SENT_MESSAGE_SECONDS},
                    "extra_data": {"view_game_app_id": SENT_MESSAGE_GAME,
                                   "game_pre_register_stage": 1},
                    "show_scene": [1, 2], "page_view": PUSH_VIEW}
            note["origin_msg_id"] = 70000 + note["id"]
            self.state.sent_messages.append(note)
        return {"id": note["id"]}

    def push_rules(self, call):
        with self.state.lock:
            done = set(self.state.processed_rules)
        return ok({"rules": [r for r in self.catalogue.messages["push_rules"] if r["id"] not in done]})

    def rule_processed(self, call):
        rule_id = call.body().get("rule_id")
        if not isinstance(rule_id, int):
            raise BadRequest("rule_id must be a JSON integer")
        with self.state.lock:
            self.state.processed_rules.add(rule_id)
        return ok({"processed": rule_id})


def register(routes, commands, catalogue, state):
    box = Messages(catalogue, state)
    commands["webapi.notify"] = box.notify
    base = "/app/v1/message_box/"
    routes.add("GET", base + "messages", box.messages, personal=True)
    routes.add("GET", base + "unread", box.unread, personal=True)
    routes.add("POST", base + "message/mark_read", box.mark_read, personal=True)
    routes.add("POST", base + "message/mark_pop_up", box.mark_pop_up, personal=True)
    routes.add("GET", "/app/v1/client_push/rules", box.push_rules)
    routes.add("POST", "/app/v1/client_push/rule/mark_processed", box.rule_processed)
