"""What every loopback server of the tests shares, the other side of LoopbackServer.cpp: it listens on a
free port of 127.0.0.1, prints that port as its first line, and serves until its standard input closes."""

import http.server
import sys
import threading


def serve(handler, wrap_socket=None):
    """Serves requests with the handler class, each on a thread of its own; `wrap_socket`, when given, makes the
    listening socket over, as TLS does."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    if wrap_socket:
        server.socket = wrap_socket(server.socket)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()
