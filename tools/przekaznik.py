#!/usr/bin/env python3
"""A TCP relay of the server test between the workstations and the server:
every connection is forwarded both ways until a signal says otherwise. It
prints "port N" (its own port) once ready. Two kinds of break, by the mode:

    przekaznik.py odciecie SERWER PORT [ADRES]
        SIGUSR1: nothing is read or passed on any more, as a network cut short
        of a closed connection leaves it (a cable pulled, a switch down): the
        peers' data waits, the connections stay open, new ones are taken and
        wait too; SIGUSR2: forwarding goes on.
    przekaznik.py zerwanie SERWER PORT [ADRES]
        SIGUSR1: what the server sends on the connections open now is read and
        dropped (the server never notices); SIGUSR2: those connections are
        closed on the workstations' side only, the server's side staying open.
        New connections are forwarded as before.

ADRES: where it listens (127.0.0.1 when not given). Each signal, once acted
on, is told by a line "wykonano 1" or "wykonano 2".
"""
import selectors
import signal
import socket
import sys
import time


def main():
    tryb = sys.argv[1]
    if tryb not in ("odciecie", "zerwanie") or len(sys.argv) < 4:
        sys.exit(__doc__)
    cel = (sys.argv[2], int(sys.argv[3]))
    nasluch = socket.create_server((sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1", 0))
    nasluch.setblocking(False)
    wybor = selectors.DefaultSelector()
    wybor.register(nasluch, selectors.EVENT_READ, None)
    pary = {}           # socket -> its peer
    od_stacji = set()   # the workstations' side
    wstrzymane = set()  # server sockets whose data is dropped ("zerwanie")
    stan = {"odciety": False}
    polecenia = []
    signal.signal(signal.SIGUSR1, lambda *_: polecenia.append(1))
    signal.signal(signal.SIGUSR2, lambda *_: polecenia.append(2))

    def odlacz(x):
        pary.pop(x, None)
        od_stacji.discard(x)
        wstrzymane.discard(x)
        try:
            wybor.unregister(x)
        except (KeyError, ValueError):
            pass
        x.close()

    def zamknij(s):
        para = pary.get(s)
        odlacz(s)
        if para is not None:
            odlacz(para)

    def wykonaj(polecenie):
        if tryb == "odciecie":
            stan["odciety"] = polecenie == 1
        elif polecenie == 1:
            wstrzymane.update(s for s in pary if s not in od_stacji)
        else:
            for s in [s for s in od_stacji if pary.get(s) in wstrzymane]:
                # The server's side stays open, read and dropped.
                pary.pop(pary.pop(s), None)
                od_stacji.discard(s)
                wybor.unregister(s)
                s.close()

    print("port %d" % nasluch.getsockname()[1], flush=True)
    while True:
        while polecenia:
            polecenie = polecenia.pop(0)
            wykonaj(polecenie)
            print("wykonano %d" % polecenie, flush=True)
        if stan["odciety"]:
            # Nothing read, nothing passed on: waiting for the signal.
            time.sleep(0.05)
            continue
        try:
            zdarzenia = wybor.select(0.1)
        except InterruptedError:
            continue
        for klucz, _ in zdarzenia:
            if polecenia:
                break
            s = klucz.fileobj
            if s is nasluch:
                stacja, _ = nasluch.accept()
                try:
                    serwer = socket.create_connection(cel, timeout=5)
                except OSError:
                    stacja.close()
                    continue
                for x in (stacja, serwer):
                    x.setblocking(True)
                    wybor.register(x, selectors.EVENT_READ, None)
                pary[stacja], pary[serwer] = serwer, stacja
                od_stacji.add(stacja)
                continue
            try:
                dane = s.recv(65536)
            except OSError:
                dane = b""
            if not dane:
                zamknij(s)
                continue
            if s in wstrzymane or s not in pary:
                continue
            try:
                pary[s].sendall(dane)
            except OSError:
                zamknij(s)


if __name__ == "__main__":
    main()
