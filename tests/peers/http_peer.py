#!/usr/bin/env python3
"""Loopback HTTP peer for the tests, with the faults a network has.

Binds 127.0.0.1 on a free port and prints "port <n>" on the first line of stdout.
With --tls CERT KEY it speaks HTTPS with that certificate.

Paths:
  /ok                  200 "hello"
  /body/<n>            200 with n bytes
  /status/<code>       that status, body "status <code>"
  /delay/<ms>          waits, then 200 "delay <ms>"; counted for /stats
  /stats               "max_concurrent=<n>" over the /delay requests so far
  /stats/reset         the same, then starts counting afresh
  /redirect/<n>        302 to /redirect/<n-1>; /redirect/0 answers 200 "landed"
  /to?<url>            302 to that URL
  http://...           (a request as a proxy gets it) 200 "proxied"
  /slow                promises 100 bytes and sends one every 0.2 s
  /cut                 promises 1000 bytes, sends 10 and closes
  /garbage             bytes that are not HTTP, then closes
  /hang                accepts and never answers
  /png/<w>x<h>         200 image/png: a real PNG of that size (at most 1024 a side), opaque red
"""
import argparse
import http.server
import ssl
import struct
import sys
import threading
import time
import zlib


def png(width, height):
    """A PNG of one opaque colour, made with the standard library only."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    row = b"\x00" + b"\xd0\x30\x30\xff" * width
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


class Stats:
    lock = threading.Lock()
    active = 0
    max_active = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # quiet: the tests read stdout for the port only
        pass

    def reply(self, code, body, extra=None, content_type="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path.startswith("http://"):
            self.reply(200, b"proxied")
            return
        parts = [p for p in self.path.split("?")[0].split("/") if p]
        head = parts[0] if parts else ""
        arg = parts[1] if len(parts) > 1 else ""
        if head == "ok":
            self.reply(200, b"hello")
        elif head == "body":
            n = int(arg)
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            chunk = bytes(range(256)) * 256
            while n > 0:
                part = chunk[: min(n, len(chunk))]
                self.wfile.write(part)
                n -= len(part)
        elif head == "status":
            code = int(arg)
            self.reply(code, ("status %d" % code).encode())
        elif head == "delay":
            with Stats.lock:
                Stats.active += 1
                Stats.max_active = max(Stats.max_active, Stats.active)
            time.sleep(int(arg) / 1000.0)
            with Stats.lock:
                Stats.active -= 1
            self.reply(200, ("delay %s" % arg).encode())
        elif head == "stats":
            with Stats.lock:
                if arg == "reset":
                    Stats.max_active = 0
                self.reply(200, ("max_concurrent=%d" % Stats.max_active).encode())
        elif head == "redirect":
            n = int(arg)
            if n <= 0:
                self.reply(200, b"landed")
            else:
                self.reply(302, b"", {"Location": "/redirect/%d" % (n - 1)})
        elif head == "to":
            self.reply(302, b"", {"Location": self.path.split("?", 1)[1]})
        elif head == "slow":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            for _ in range(100):
                self.wfile.write(b"s")
                self.wfile.flush()
                time.sleep(0.2)
        elif head == "cut":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            self.close_connection = True
        elif head == "garbage":
            self.wfile.write(b"\x00\xff\x13GARBAGE\r\n\r\nnot a status line\x7f" * 4)
            self.wfile.flush()
            self.close_connection = True
        elif head == "hang":
            time.sleep(3600)
        elif head == "png":
            try:
                width, height = (int(n) for n in arg.split("x"))
            except ValueError:
                width = height = 0
            if not (0 < width <= 1024 and 0 < height <= 1024):
                self.reply(400, b"bad size")
                return
            self.reply(200, png(width, height), content_type="image/png")
        else:
            self.reply(404, b"no such path")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that give up (time-outs, cancelled transfers) are part of the tests.
        pass


def serve(handler, tls=None):
    """Serves on 127.0.0.1 on a free port, printed first; tls is (CERT, KEY) or None."""
    server = Server(("127.0.0.1", 0), handler)
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls[0], tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    sys.stdout.write("port %d\n" % server.server_address[1])
    sys.stdout.flush()
    server.serve_forever()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    serve(Handler, args.tls)


if __name__ == "__main__":
    main()
