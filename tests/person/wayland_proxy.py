#!/usr/bin/env python3
"""Stands between one Wayland client and the compositor, passing everything on both ways (file
descriptors too), until it gets SIGUSR1: it then sends the client, between two of the
compositor's messages, the protocol error a compositor sends a client it is about to disconnect,
and disconnects it once the client has hung up (or after 10 s).

usage: wayland_proxy.py RUNTIME-DIR SOCKET UPSTREAM-SOCKET
"""
import os
import selectors
import signal
import socket
import struct
import sys

MAX_FDS = 28  # as many as libwayland sends with one message


def error_event(message):
    """wl_display (object 1) event 0, error: the object at fault, a code, and a text."""
    text = message.encode() + b"\0"
    text += b"\0" * (-len(text) % 4)
    arguments = struct.pack("=III", 1, 1, len(message) + 1) + text
    return struct.pack("=II", 1, (8 + len(arguments)) << 16) + arguments


def send(to, data, fds):
    sent = socket.send_fds(to, [data], fds) if fds else 0
    to.sendall(data[sent:])


def main():
    runtime, name, upstream_name = sys.argv[1:4]
    wake_read, wake_write = socket.socketpair()
    wake_write.setblocking(False)
    signal.set_wakeup_fd(wake_write.fileno())
    asked = []
    signal.signal(signal.SIGUSR1, lambda *_: asked.append(True))

    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(os.path.join(runtime, name))
    listener.listen(1)
    client, _ = listener.accept()
    upstream = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    upstream.connect(os.path.join(runtime, upstream_name))

    selector = selectors.DefaultSelector()
    selector.register(client, selectors.EVENT_READ)
    selector.register(upstream, selectors.EVENT_READ)
    selector.register(wake_read, selectors.EVENT_READ)
    # The compositor's bytes not yet passed on: only whole messages go to the client, so that
    # the error can come between two of them.
    pending = b""
    pending_fds = []
    while True:
        for key, _ in selector.select():
            if key.fileobj is wake_read:
                wake_read.recv(64)
                continue
            data, fds, _, _ = socket.recv_fds(key.fileobj, 1 << 16, MAX_FDS)
            if not data:
                return
            if key.fileobj is client:
                send(upstream, data, fds)
                continue
            pending += data
            pending_fds += fds
            whole = 0
            while len(pending) - whole >= 8:
                size = struct.unpack_from("=II", pending, whole)[1] >> 16
                if len(pending) - whole < size:
                    break
                whole += size
            if whole:
                send(client, pending[:whole], pending_fds)
                pending, pending_fds = pending[whole:], []
        if asked:
            client.sendall(error_event("the test's proxy ends the connection over a protocol error"))
            # The client is left to hang up itself: one that reads the end of the connection
            # in the same pass as the error may drop the error unread (libwayland stops at the
            # first fault it meets, and Qt reads the connection on two threads).
            selector.unregister(upstream)
            client.settimeout(10)
            try:
                while socket.recv_fds(client, 1 << 16, MAX_FDS)[0]:
                    pass
            except (TimeoutError, OSError):
                pass
            client.close()
            return


if __name__ == "__main__":
    main()
