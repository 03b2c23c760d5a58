"""What the fleet's tests and the console bench share: a wait on a
condition, a free loopback port, the log's records as bytes, and
Prometheus text with a target's labels served over loopback."""
import http.server
import socket
import struct
import threading
import time


def wait_for(what, probe, timeout):
    """Polls probe until it answers something true; fails after timeout
    with the last answer."""
    deadline = time.monotonic() + timeout
    answer = None
    while time.monotonic() < deadline:
        answer = probe()
        if answer:
            return answer
        time.sleep(0.1)
    raise AssertionError("gave up waiting %d s for %s; last seen: %r" % (timeout, what, answer))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def record_bytes(records):
    """(time, kind) pairs as the log's 8-byte records."""
    return b"".join(struct.pack("<ibxxx", time, kind) for time, kind in records)


def labelled(text, labels, keep_comments=True):
    """The exposition text with the target's labels in each sample, as
    honor_labels keeps them."""
    lines = []
    for line in text.splitlines():
        if line.startswith("#") or not line:
            if keep_comments:
                lines.append(line)
            continue
        name, value = line.rsplit(" ", 1)
        name = name[:-1] + "," + labels + "}" if "{" in name else name + "{" + labels + "}"
        lines.append(name + " " + value)
    return "\n".join(lines) + "\n"


class TextServer:
    """Serves text_of(path) as Prometheus text on a loopback port; 404 where
    it answers None."""

    def __init__(self, text_of):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                text = text_of(self.path)
                if text is None:
                    self.send_error(404)
                    return
                data = text.encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/plain; version=0.0.4")
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()
