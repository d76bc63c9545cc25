"""A loopback world-time service for the battle-pass tests.

Usage: world_time_server.py BODY

Prints the port it listens on, on 127.0.0.1, and serves until its standard input closes. GET
/api/timezone/Etc/UTC answers BODY as JSON; any other path answers 404.
"""

import http.server
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "support"))
import loopback  # noqa: E402

PATH = "/api/timezone/Etc/UTC"


def handler_for(body):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, format, *arguments):
            pass

        def do_GET(self):
            self.close_connection = True
            status, content = (200, body) if self.path == PATH else (404, b"not here")
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(content)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(content)

    return Handler


def main():
    loopback.serve(handler_for(sys.argv[1].encode()))


if __name__ == "__main__":
    main()
