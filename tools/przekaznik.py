# A relay between the workstations and the server: every connection forwarded
# both ways. SIGUSR1: what the server sends on the connections open now is
# no longer passed on (it is read and dropped; the server never notices);
# SIGUSR2: those connections are closed on the workstations' side only. New
# connections are forwarded as before. Its port is printed on the first line.
#
#   python3 tools/przekaznik.py SERVER_ADDRESS SERVER_PORT LISTEN_ADDRESS
#
# (tools/test-server.sh: a save's commit the server makes after the
# workstation's connection broke.)
import selectors, signal, socket, sys

cel = (sys.argv[1], int(sys.argv[2]))
nasluch = socket.create_server((sys.argv[3], 0))
print(nasluch.getsockname()[1], flush=True)
sel = selectors.DefaultSelector()
sel.register(nasluch, selectors.EVENT_READ, None)
pary = {}          # socket -> its peer
od_stacji = set()  # the workstations' side
wstrzymane = set() # server sockets whose data is dropped
polecenia = []
signal.signal(signal.SIGUSR1, lambda *_: polecenia.append("wstrzymaj"))
signal.signal(signal.SIGUSR2, lambda *_: polecenia.append("zerwij"))

def zamknij(s):
    for x in (s, pary.pop(s, None)):
        if x is None:
            continue
        pary.pop(x, None)
        od_stacji.discard(x)
        wstrzymane.discard(x)
        try:
            sel.unregister(x)
        except Exception:
            pass
        x.close()

while True:
    while polecenia:
        p = polecenia.pop(0)
        if p == "wstrzymaj":
            wstrzymane.update(s for s in pary if s not in od_stacji)
        else:
            for s in [s for s in od_stacji if pary.get(s) in wstrzymane]:
                serwer = pary.pop(s)
                pary.pop(serwer, None)
                od_stacji.discard(s)
                sel.unregister(s)
                s.close()
                # The server's side stays open, read and dropped.
    try:
        zdarzenia = sel.select(0.2)
    except InterruptedError:
        continue
    for klucz, _ in zdarzenia:
        s = klucz.fileobj
        if s is nasluch:
            stacja, _ = nasluch.accept()
            serwer = socket.create_connection(cel)
            pary[stacja] = serwer
            pary[serwer] = stacja
            od_stacji.add(stacja)
            sel.register(stacja, selectors.EVENT_READ, None)
            sel.register(serwer, selectors.EVENT_READ, None)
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
