"""A loopback HTTPS server for the network tests.

Usage: https_server.py FOLDER [SONGS]

Makes a throwaway certificate authority and a server certificate for 127.0.0.1 in FOLDER (ca.pem is the one to
trust), prints the port it listens on, and serves until its standard input closes. With SONGS, a folder laid out as
a song host's, it also serves the files there.

  /file/N      N bytes with a Content-Length
  /chunked/N   N bytes, chunked, with no length
  /cut/N       announces N bytes, sends half and closes the connection
  /stall       announces 1000 bytes and sends none
  /text        a short text
  /mp3/R-N.mp3 as /R/N, for the song downloader, which asks for "/mp3/" + name + ".mp3"
  /mp3/NAME.mp3 the file SONGS/mp3/NAME.mp3, when there is one, paced as a network would deliver it
  anything else: 404

Byte i of every body is (i * 7) % 251.
"""

import http.server
import os
import ssl
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "support"))
import loopback  # noqa: E402

PIECE = 16 * 1024


def body(length):
    return bytes((i * 7) % 251 for i in range(length))


def make_certificates(folder):
    def path(name):
        return os.path.join(folder, name)

    def openssl(*arguments):
        subprocess.run(["openssl", *arguments], check=True, capture_output=True)

    curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *curve, "-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "2",
            "-subj", "/CN=Velmora Test Authority",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign")
    openssl("req", "-new", *curve, "-keyout", path("server.key"), "-out", path("server.csr"), "-subj", "/CN=127.0.0.1")
    with open(path("server.ext"), "w") as extensions:
        extensions.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
            "-CAcreateserial", "-days", "2", "-extfile", path("server.ext"), "-out", path("server.pem"))
    return path("server.pem"), path("server.key")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    songs = None

    def log_message(self, format, *arguments):
        pass

    def do_GET(self):
        self.close_connection = True
        parts = self.path.strip("/").split("/")
        song = self.songs and len(parts) == 2 and parts[0] == "mp3" and os.path.join(self.songs, "mp3", parts[1])
        if song and os.path.isfile(song):
            with open(song, "rb") as file:
                self.send_paced(file.read())
            return
        if len(parts) == 2 and parts[0] == "mp3" and parts[1].endswith(".mp3"):
            parts = parts[1][:-len(".mp3")].split("-")
        route = {"file": self.send_file, "chunked": self.send_chunked, "cut": self.send_cut}.get(parts[0])
        if route and len(parts) == 2 and parts[1].isdigit():
            route(int(parts[1]))
        elif parts == ["stall"]:
            self.send_stall()
        elif parts == ["text"]:
            self.send_whole(200, b"hello from the server")
        else:
            self.send_whole(404, b"not here")

    def send_head(self, status, headers):
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.flush()

    def send_whole(self, status, content):
        self.send_head(status, {"Content-Length": str(len(content))})
        self.wfile.write(content)

    def send_file(self, length):
        self.send_head(200, {"Content-Length": str(length)})
        content = body(length)
        for start in range(0, length, PIECE):
            self.wfile.write(content[start:start + PIECE])

    def send_paced(self, content):
        """A piece every few milliseconds, as a real network delivers a song, so that its progress shows."""
        self.send_head(200, {"Content-Length": str(len(content))})
        for start in range(0, len(content), 4 * PIECE):
            self.wfile.write(content[start:start + 4 * PIECE])
            self.wfile.flush()
            time.sleep(0.005)

    def send_chunked(self, length):
        self.send_head(200, {"Transfer-Encoding": "chunked"})
        content = body(length)
        for start in range(0, length, PIECE):
            piece = content[start:start + PIECE]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
        self.wfile.write(b"0\r\n\r\n")

    def send_cut(self, length):
        self.send_head(200, {"Content-Length": str(length)})
        self.wfile.write(body(length // 2))
        self.wfile.flush()

    def send_stall(self):
        self.send_head(200, {"Content-Length": "1000"})
        time.sleep(10)


def main():
    folder = sys.argv[1]
    Handler.songs = sys.argv[2] if len(sys.argv) > 2 else None
    certificate, key = make_certificates(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    loopback.serve(Handler, lambda plain: context.wrap_socket(plain, server_side=True))


if __name__ == "__main__":
    main()
