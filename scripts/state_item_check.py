#!/usr/bin/env python3
"""Which save-state items a resume needs, shown by leaving each one out.

For every game given, one run saves a state after N frames and runs M more;
then, for every item of the state (or those whose name starts with one of
the --only prefixes), a fresh run loads that state with the item left out
and runs M frames.  An item is needed when that run's pictures, sound or end
state (other than the item itself and the listed clock items) differ from
the saving run's.

  scripts/state_item_check.py build/release/tests/vorn_staterun forgottn:640:40 nam1975:120:40 [--only timer/ ...]

A fourth field, game:N:M:us, saves that many microseconds after frame N's
end, in the frame that follows (vorn_staterun --later).
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

CLOCK_ITEMS = {"nam1975": {"bank/1/ram", "m68000/0/D"}}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def layout_of(path):
    items = []
    for line in read(path).decode().splitlines():
        at, size, name = line.split(" ", 2)
        items.append((int(at), int(size), name))
    return items


def blank(state, items, names):
    state = bytearray(state)
    for at, size, name in items:
        if name in names:
            state[at:at + size] = bytes(size)
    return bytes(state)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("runs", nargs="+", help="game:frames before:frames after[:microseconds later]")
    ap.add_argument("--only", action="append", default=[])
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = ap.parse_args()
    binary = os.path.abspath(args.binary)
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for run in args.runs:
            game, before, after, *later = run.split(":")
            label = "%s:%s%s" % (game, before, "+%sus" % later[0] if later else "")
            a = os.path.join(tmp, label, "a")
            subprocess.run([binary, game, "save", before, after, a] + (["--later", later[0]] if later else []),
                           cwd=tmp, check=True, stdout=subprocess.DEVNULL)
            items = layout_of(os.path.join(a, "items.txt"))
            want = [i for i in items if not args.only or any(i[2].startswith(p) for p in args.only)]
            clock = CLOCK_ITEMS.get(game, set())
            frames_a, audio_a = read(os.path.join(a, "frames.rgb")), read(os.path.join(a, "audio.pcm"))
            end_a = read(os.path.join(a, "end.sta"))

            def check(index_item):
                index, (_, _, name) = index_item
                b = os.path.join(tmp, label, "b%d" % index)
                unsaved = ["--unsaved", name] if name else []
                r = subprocess.run([binary, game, "load", os.path.join(a, "start.sta"), after, b] + unsaved,
                                   cwd=tmp, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                if r.returncode != 0:
                    return name, "run failed: " + r.stderr.decode(errors="replace").strip()
                found = []
                if read(os.path.join(b, "frames.rgb")) != frames_a:
                    found.append("picture")
                if read(os.path.join(b, "audio.pcm")) != audio_a:
                    found.append("sound")
                skip = clock | {name}
                if blank(read(os.path.join(b, "end.sta")), items, skip) != blank(end_a, items, skip):
                    found.append("end state")
                return name, ", ".join(found) if found else "NOT CAUGHT"

            # The load with nothing left out must resume exactly, or no item shows.
            _, control = check((len(items), (0, 0, "")))
            if control != "NOT CAUGHT":
                print("%-10s %-50s %s" % (label, "(nothing left out)", "resume differs: " + control), flush=True)
                failed = True
                continue

            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                for name, result in pool.map(check, enumerate(want)):
                    print("%-10s %-50s %s" % (game if not later else label, name, result), flush=True)
                    failed |= result == "NOT CAUGHT" or result.startswith("run failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
