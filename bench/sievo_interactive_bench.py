#!/usr/bin/env python3
"""Interactive sievo with its progress line beside its scripted mode.

Usage: python3 bench/sievo_interactive_bench.py SIEVO EXPORT [ROUNDS] [JSON]

Runs the interactive program on an 80x25 pseudo-terminal with the default
file names in a fresh folder (EXPORT copied to WORKFILE.TXT, no IMPORT.TXT, so
no overwrite question): any key at the instructions, Enter at the export
prompt, Enter at the import prompt.  Its time runs from that last Enter to
the program's exit, the screen read all the while as a terminal would.  The
scripted mode `sievo WORKFILE.TXT SCRIPTED.TXT` is timed from its start to
its exit, in turns with the interactive runs (a pseudo-terminal and its
keys are beyond hyperfine, so the times are this script's own).  Both import
files are removed before each round, so neither mode meets an existing one.
Prints the median, lowest and highest of ROUNDS (default 11, after one round
to warm up) of each and the ratio of the medians, writes every time to JSON
when given, and checks that both import files are the same bytes.  Every wait
has a time limit, so a run can never hang.
"""
import fcntl, json, os, pty, select, shutil, signal, statistics, struct, subprocess, sys
import tempfile, termios, time

LIMIT = 60.0  # seconds for any one wait
# The last word of each text looked for: the screen skips blanks with cursor moves.
PRESS_ANY_KEY = b"continue..."
EXPORT_PROMPT = b"Convert:"
IMPORT_PROMPT = b"Created:"
DONE = b"Ladlewright(tm)!"  # "File IMPORT.TXT ready for import to ..."


def fail(pid, message):
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    sys.exit("sievo on the terminal: " + message)


class Session:
    def __init__(self, sievo, folder):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            os.environ["TERM"] = "xterm"
            os.environ["LANG"] = "C.UTF-8"
            os.execv(sievo, [sievo])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""
        self.status = None

    def read_some(self, until):
        ready, _, _ = select.select([self.fd], [], [], max(0.0, until - time.monotonic()))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:  # the program ended and the terminal closed
            data = b""
        if not data:
            _, self.status = os.waitpid(self.pid, 0)
            return True
        self.seen += data
        return True

    def wait_for(self, text):
        until = time.monotonic() + LIMIT
        while text not in self.seen:
            if self.status is not None or not self.read_some(until):
                fail(self.pid, "no %r on the screen" % text.decode())
        self.seen = self.seen[self.seen.index(text) + len(text):]

    def send_until(self, keys, text):
        # A key sent before the program waits for one is dropped as typed ahead.
        until = time.monotonic() + LIMIT
        while text not in self.seen and time.monotonic() < until:
            os.write(self.fd, keys)
            step = time.monotonic() + 0.2
            while text not in self.seen and self.status is None and self.read_some(step):
                pass
        self.wait_for(text)

    def wait_for_exit(self):
        until = time.monotonic() + LIMIT
        while self.status is None:
            if not self.read_some(until):
                fail(self.pid, "did not end")
        os.close(self.fd)
        return os.waitstatus_to_exitcode(self.status)


def interactive_run(sievo, folder):
    session = Session(sievo, folder)
    session.wait_for(PRESS_ANY_KEY)
    session.send_until(b" ", EXPORT_PROMPT)
    os.write(session.fd, b"\r")
    session.wait_for(IMPORT_PROMPT)
    start = time.perf_counter()
    os.write(session.fd, b"\r")
    session.wait_for(DONE)
    code = session.wait_for_exit()
    elapsed = time.perf_counter() - start
    if code != 0:
        sys.exit("interactive sievo ended with exit code %d" % code)
    return elapsed


def scripted_run(sievo, folder):
    start = time.perf_counter()
    code = subprocess.run([sievo, "WORKFILE.TXT", "SCRIPTED.TXT"], cwd=folder, timeout=LIMIT,
                          stdin=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    if code != 0:
        sys.exit("scripted sievo ended with exit code %d" % code)
    return elapsed


def main():
    sievo, export = os.path.realpath(sys.argv[1]), sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    json_path = sys.argv[4] if len(sys.argv) > 4 else None
    folder = tempfile.mkdtemp()
    try:
        shutil.copyfile(export, os.path.join(folder, "WORKFILE.TXT"))
        with open(os.path.join(folder, "WORKFILE.TXT"), "rb") as copy:
            os.fsync(copy.fileno())  # no writeback of the input during the runs
        interactive, scripted = [], []
        for _ in range(rounds + 1):  # the first round warms up
            for name in ("IMPORT.TXT", "SCRIPTED.TXT"):
                if os.path.exists(os.path.join(folder, name)):
                    os.remove(os.path.join(folder, name))
            interactive.append(interactive_run(sievo, folder))
            scripted.append(scripted_run(sievo, folder))
        with open(os.path.join(folder, "IMPORT.TXT"), "rb") as a, \
                open(os.path.join(folder, "SCRIPTED.TXT"), "rb") as b:
            if a.read() != b.read():
                sys.exit("the two modes wrote different import files")
        interactive, scripted = interactive[1:], scripted[1:]
        med_i, med_s = statistics.median(interactive), statistics.median(scripted)
        print("input: %d bytes, %d interleaved rounds" % (os.path.getsize(export), rounds))
        print("interactive (last Enter to exit): median %.4f s (min %.4f, max %.4f)"
              % (med_i, min(interactive), max(interactive)))
        print("scripted (start to exit):         median %.4f s (min %.4f, max %.4f)"
              % (med_s, min(scripted), max(scripted)))
        print("ratio interactive / scripted:     %.2f (of the medians)" % (med_i / med_s))
        if json_path:
            with open(json_path, "w") as out:
                json.dump({"export_bytes": os.path.getsize(export), "interactive": interactive,
                           "scripted": scripted}, out, indent=1)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
