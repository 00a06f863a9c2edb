#!/usr/bin/env python3
"""Loopback leaderboard server for the tests: the own leaderboard's eight endpoints and the
second service's paths, with the faults a server has, switched per endpoint.

Binds 127.0.0.1 on a free port and prints "port <n>" on the first line of stdout.

Own endpoints (GET, under any prefix, e.g. /lb/skerrin-login.php):
  skerrin-login.php?id_player=ID            status, token, server time, reset time, trophies
  skerrin-update-player-score.php?id_player=&new_score=&token=      "OK" (token checked)
  skerrin-update-player-data.php?id_player=&new_name=&new_country=&token=   "OK"
  skerrin-get-player.php?id_player=ID       the player's line, or an empty body
  skerrin-top-player.php                    the line of rank 1, or an empty body
  skerrin-players-range.php?start_rank=&end_rank=   the lines of ranks start+1..end
  skerrin-players-around-rank.php?rank=&half_size=  the lines of rank-h..rank+h
  skerrin-countries.php                     one line per country, best first
A player line: ident|name|country|v1|v2|v3|-|lastIdent|lastScore|lastRank|score|rank.
A country line: code|players|total score|best score.

Second service, under the read or write code given:
  lb/<write>/add/<ident>/<score>/0/<name>_<country>   "OK"
  lb/<read>/pipe-get/<ident>, lb/<read>/pipe/1, lb/<read>/pipe/<skip>/<count>
A line: ident|score|0|name_country|date|index (index from 0 within the lines sent; a
pipe-get line's index is its place on the whole board).

Options:
  --tls CERT KEY         speak https
  --fault ENDPOINT=MODE  e.g. login=status2, get-player=garbage, all=down; ENDPOINT is the
                         own endpoint's name without "skerrin-" and ".php", or "board", or "all".
      slow        answers after 3 s        down       closes without answering
      garbage     bytes that are not HTTP  html       200 with an HTML page
      500         status 500               oversized  200 with 300 KiB
      fields      lines with a field too many (login: time and trophies malformed)
      crlf        lines end with CR LF     status2    login's status line is 2
      nul         a NUL in the body        latin1     a byte that is not UTF-8
      short       login's reply has four lines
  --player LINE          a player: ident|name|country|score (repeatable)
  --last-result LINE     ident|resultIdent|score|rank for a player's last period
  --newcomer-score N     a player logging in for the first time gets this score
  --server-time H:M:S    the server's time of day in the login reply (default: now, UTC)
  --reset-time H:M:S     (default 0:00:00)
  --trophies G|S|B       (default 1|2|3)
  --read-code C --write-code C   the second service's codes
  --log FILE             every request's path and query, one a line, as received
  --fault-file FILE      read before each request while it exists: one ENDPOINT=MODE a line,
                         in place of the --fault options (a test takes the server down and up)
"""
import argparse
import http.server
import random
import string
import threading
import time
import urllib.parse

from http_peer import serve

LOCK = threading.Lock()
PLAYERS = {}  # ident -> dict
TOKENS = {}  # ident -> token
ARGS = None


def player(ident):
    return PLAYERS.setdefault(ident, {"ident": ident, "name": "New player", "country": "", "score": 0,
                                      "values": (0, 0, 0), "last": ("", 0, 0)})


def ranked():
    scored = [p for p in PLAYERS.values() if p["score"] > 0]
    scored.sort(key=lambda p: (-p["score"], p["ident"]))
    return scored


def rank_of(p):
    board = ranked()
    return board.index(p) + 1 if p in board else 0


def line(p):
    v1, v2, v3 = p["values"]
    last_ident, last_score, last_rank = p["last"]
    return "|".join(str(x) for x in (p["ident"], p["name"], p["country"], v1, v2, v3, "-", last_ident,
                                     last_score, last_rank, p["score"], rank_of(p)))


def board_line(p, index):
    return "%s|%d|0|%s_%s|1/1/2026 12:00:00 AM|%d" % (p["ident"], p["score"], p["name"], p["country"], index)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def reply(self, code, body, content_type="text/plain; charset=utf-8"):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def fault(self, endpoint):
        faults = ARGS.fault_map
        if ARGS.fault_file:
            try:
                with open(ARGS.fault_file, encoding="utf-8") as f:
                    faults = dict(l.strip().split("=", 1) for l in f if "=" in l)
            except OSError:
                pass
        return faults.get(endpoint) or faults.get("all")

    def do_GET(self):
        if ARGS.log:
            with LOCK, open(ARGS.log, "a", encoding="utf-8") as out:
                out.write(self.path + "\n")
        raw_path, _, query = self.path.partition("?")
        segments = [s for s in raw_path.split("/") if s]
        params = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
        last = segments[-1] if segments else ""
        if last.startswith("skerrin-") and last.endswith(".php"):
            endpoint = last[len("skerrin-"):-len(".php")]
            self.answer(endpoint, lambda: self.own(endpoint, params))
        elif "lb" in segments:
            self.answer("board", lambda: self.web_board(segments[segments.index("lb") + 1:]))
        else:
            self.reply(404, b"no such path")

    def answer(self, endpoint, make):
        mode = self.fault(endpoint)
        if mode == "down":
            self.close_connection = True
            return
        if mode == "garbage":
            self.wfile.write(b"\x00\xffGARBAGE\r\n\r\nnot a status line")
            self.wfile.flush()
            self.close_connection = True
            return
        if mode == "slow":
            time.sleep(3)
        if mode == "500":
            self.reply(500, b"Internal Server Error")
            return
        if mode == "html":
            self.reply(200, b"<html><body><h1>Maintenance</h1></body></html>", "text/html")
            return
        if mode == "oversized":
            self.reply(200, b"a" * (300 * 1024))
            return
        with LOCK:
            code, body = make()
        if mode == "crlf":
            body = body.replace("\n", "\r\n")
        data = body.encode("utf-8")
        if mode == "nul":
            data += b"\x00"
        if mode == "latin1":
            data += b"\xe9"
        self.reply(code, data)

    def own(self, endpoint, q):
        mode = self.fault(endpoint)
        if endpoint == "login":
            ident = q.get("id_player", "")
            if not ident:
                return 200, "1"
            if ident not in TOKENS and ARGS.newcomer_score and player(ident)["score"] == 0:
                player(ident)["score"] = ARGS.newcomer_score
            token = TOKENS.setdefault(ident, "".join(random.choice(string.ascii_letters + string.digits)
                                                     for _ in range(8)))
            server_time = ARGS.server_time or time.strftime("%H:%M:%S", time.gmtime())
            status = "2" if mode == "status2" else "0"
            times = (server_time, ARGS.reset_time, ARGS.trophies)
            if mode == "fields":
                times = ("12:00", "1:2:3:4", "1|2")
            if mode == "short":
                times = times[:2]
            return 200, "\n".join((status, token) + times) + "\n"
        if endpoint in ("update-player-score", "update-player-data"):
            ident = q.get("id_player", "")
            if not ident or TOKENS.get(ident) != q.get("token"):
                return 200, "ERROR token"
            p = player(ident)
            if endpoint == "update-player-score":
                p["score"] = int(q.get("new_score", "0") or 0)
            else:
                p["name"] = q.get("new_name", "")
                p["country"] = q.get("new_country", "")
            return 200, {"fields": "OK|extra", "crlf": "OK\n"}.get(mode, "OK")
        if endpoint == "get-player":
            p = PLAYERS.get(q.get("id_player", ""))
            return 200, self.shape(line(p)) if p else ""
        if endpoint == "top-player":
            board = ranked()
            return 200, self.shape(line(board[0])) if board else ""
        if endpoint == "players-range":
            start, end = int(q.get("start_rank", "0")), int(q.get("end_rank", "0"))
            return 200, "\n".join(self.shape(line(p)) for p in ranked()[max(start, 0):max(end, 0)])
        if endpoint == "players-around-rank":
            r, h = int(q.get("rank", "0")), int(q.get("half_size", "0"))
            board = ranked()
            return 200, "\n".join(self.shape(line(p)) for p in board[max(r - 1 - h, 0):max(r + h, 0)])
        if endpoint == "countries":
            totals = {}
            for p in ranked():
                c = totals.setdefault(p["country"], [0, 0, 0])
                c[0] += 1
                c[1] += p["score"]
                c[2] = max(c[2], p["score"])
            order = sorted(totals.items(), key=lambda kv: (-kv[1][1], kv[0]))
            return 200, "\n".join(self.shape("%s|%d|%d|%d" % (k, v[0], v[1], v[2])) for k, v in order)
        return 404, "no such endpoint"

    def shape(self, text):
        return text + "|extra" if self.fault_now == "fields" else text

    def web_board(self, rest):
        rest = [urllib.parse.unquote(s) for s in rest]
        if len(rest) == 6 and rest[0] == ARGS.write_code and rest[1] == "add":
            ident, score, text = rest[2], rest[3], rest[5]
            name, _, country = text.partition("_")
            p = player(ident)
            p["score"], p["name"], p["country"] = int(score), name, country
            return 200, "OK"
        if len(rest) >= 2 and rest[0] == ARGS.read_code:
            board = ranked()
            if rest[1] == "pipe-get" and len(rest) == 3:
                p = PLAYERS.get(rest[2])
                return 200, self.shape(board_line(p, board.index(p))) if p in board else ""
            if rest[1] == "pipe":
                skip, count = (0, int(rest[2])) if len(rest) == 3 else (int(rest[2]), int(rest[3]))
                return 200, "\n".join(self.shape(board_line(p, i - skip))
                                      for i, p in enumerate(board) if skip <= i < skip + count)
        return 404, "no such board"

    @property
    def fault_now(self):
        raw_path = self.path.partition("?")[0]
        last = raw_path.rstrip("/").split("/")[-1]
        if last.startswith("skerrin-") and last.endswith(".php"):
            return self.fault(last[len("skerrin-"):-len(".php")])
        return self.fault("board")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--fault", action="append", default=[])
    parser.add_argument("--player", action="append", default=[])
    parser.add_argument("--last-result", action="append", default=[])
    parser.add_argument("--newcomer-score", type=int, default=0)
    parser.add_argument("--server-time", default="")
    parser.add_argument("--reset-time", default="0:00:00")
    parser.add_argument("--trophies", default="1|2|3")
    parser.add_argument("--read-code", default="")
    parser.add_argument("--write-code", default="")
    parser.add_argument("--log", default="")
    parser.add_argument("--fault-file", default="")
    ARGS = parser.parse_args()
    ARGS.fault_map = dict(f.split("=", 1) for f in ARGS.fault)
    for entry in ARGS.player:
        ident, name, country, score = entry.split("|")
        p = player(ident)
        p["name"], p["country"], p["score"] = name, country, int(score)
    for entry in ARGS.last_result:
        ident, result_ident, score, rank = entry.split("|")
        player(ident)["last"] = (result_ident, int(score), int(rank))

    serve(Handler, ARGS.tls)

if __name__ == "__main__":
    main()
