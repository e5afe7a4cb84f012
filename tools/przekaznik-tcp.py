#!/usr/bin/env python3
"""A TCP relay on the loopback address for the server test: what reaches it
is passed on to the server and back, until it is told to stop forwarding
(SIGUSR1) and again once told to go on (SIGUSR2). While stopped it takes
new connections and reads nothing, as a network cut short of a closed
connection does (a cable pulled, a switch down): the peers' data waits, and
the connections stay open.

    przekaznik-tcp.py SERWER PORT   prints "port N" (its own port) once ready
"""
import selectors
import signal
import socket
import sys
import time


def main():
    cel = (sys.argv[1], int(sys.argv[2]))
    nasluch = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    nasluch.bind(("127.0.0.1", 0))
    nasluch.listen(64)
    nasluch.setblocking(False)
    wybor = selectors.DefaultSelector()
    wybor.register(nasluch, selectors.EVENT_READ, None)
    pary = {}
    stan = {"wstrzymany": False}

    def wstrzymaj(*_):
        stan["wstrzymany"] = True

    def wznow(*_):
        stan["wstrzymany"] = False

    signal.signal(signal.SIGUSR1, wstrzymaj)
    signal.signal(signal.SIGUSR2, wznow)

    def zamknij(s):
        for x in (s, pary.get(s)):
            if x is not None and x in pary:
                wybor.unregister(x)
                x.close()
                del pary[x]

    print("port %d" % nasluch.getsockname()[1], flush=True)
    while True:
        if stan["wstrzymany"]:
            # Nothing read, nothing passed on: waiting for the signal.
            time.sleep(0.05)
            continue
        for klucz, _ in wybor.select(timeout=0.1):
            if klucz.data is None:
                klient, _ = nasluch.accept()
                try:
                    serwer = socket.create_connection(cel, timeout=5)
                except OSError:
                    klient.close()
                    continue
                for x in (klient, serwer):
                    x.setblocking(True)
                    wybor.register(x, selectors.EVENT_READ, "dane")
                pary[klient], pary[serwer] = serwer, klient
                continue
            if stan["wstrzymany"]:
                break
            zrodlo = klucz.fileobj
            if zrodlo not in pary:
                continue
            try:
                dane = zrodlo.recv(65536)
            except OSError:
                dane = b""
            if not dane:
                zamknij(zrodlo)
                continue
            try:
                pary[zrodlo].sendall(dane)
            except OSError:
                zamknij(zrodlo)


if __name__ == "__main__":
    main()
