#!/usr/bin/env python3
"""Differential run of talewright-cli: an earlier commit against the current tree.

Builds BASE_COMMIT in a worktree of its own (build-diff/base-src, built in
build-diff/base, kept until the commit changes) and the working tree in
build-diff/new (or, with --new-commit, another commit in a worktree of its own,
build-diff/new-src, built in build-diff/new-commit), runs both programs on the same inputs under the same option
sets, and compares the exit status, standard output, standard error and every
file in the run's folder byte for byte.  Prints one line per difference and
"N passed, N failed"; exits 0 only when every run is equal.

Each run gets a fresh folder holding its input, and both sides run in the same
folder path one after the other (the first side's folder is renamed away), with
the raw file named relatively from that folder, so every path a message or a
log prints is the same on both sides.
"""

import argparse
import concurrent.futures
import fcntl
import fnmatch
import hashlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import books

ROOT = Path(__file__).resolve().parents[2]
WORK = ROOT / "build-diff"
DEFAULT_BASE = "39905c8"
CMAKE_OPTIONS = ["-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DTALEWRIGHT_TESTS=OFF",
                 "-DTALEWRIGHT_BENCH=OFF", "-DTALEWRIGHT_FUZZ=OFF", "-DTALEWRIGHT_WINDOW=OFF"]
TARGETS = ["talewright-cli", "tw_language_files"]
RAW = "book.txt"           # the raw file's name in every run folder
EPOCH = "1700000000"       # SOURCE_DATE_EPOCH: the log's first line
RUN_TIMEOUT = 300          # seconds; a run past it counts as a difference
GENERATED_SIZES = [("20k", 20_000), ("300k", 300_000)]

# A replacement table that grows the text, whose second pair's search text
# holds a line break (so the file reads it as two texts and every later text
# shifts by one), and whose count asks for more pairs than the file has.
REPLACEMENTS = b"4\r\nturn\r\nturn, if you dare,\r\nSKI\r\nLL\r\n\xe9\r\ne-acute\r\n"
# LF line ends only, an empty search text, a pair that deletes, and the end-of-data byte.
REPLACEMENTS_LF = b"3\n\nnothing\n.\n\nto \ntowards \x1athe rest is never read\n"

# (command, options); "{code}" stands for the input's book code in small letters.
CONVERT = [
    [],
    ["--language", "EN", "--preview", "preview.txt"],
    ["--no-accents", "--no-ligatures", "--no-tabs"],
    ["--language", "EN", "--no-accents", "--no-ligatures", "--no-tabs", "--empty-lines", "3"],
    ["--empty-lines", "3"],
    ["--replacements", "table.rpl", "--preview", "preview.txt"],
    ["--language", "EN", "--replacements", "table-lf.rpl", "--empty-lines", "9"],
    ["--delimiters", "to,au"],
    ["--language", "EN", "--skill", "HABILET\u00c9", "--stamina", "ENDURANCE", "--luck", "CHANCE"],
    ["--language", "EN", "--luck-phrase", "test your LUCK", "--delimiters", "to,turn to"],
    ["--encoding", "windows-1252", "--language", "EN", "--preview", "preview.txt"],
    ["--strict"],
    ["--language", "EN", "--strict"],
    ["--code", "{code}", "--title", "Le Ch\u00e2teau des \u00ab Ombres \u00bb", "--preview", "preview.txt"],
]
CHECK = [
    [],
    ["--format", "json"],
    ["--notes"],
    ["--language", "EN"],
    ["--language", "EN", "--encoding", "windows-1252", "--format", "json", "--notes"],
]
MAP = [
    ["--format", "dot", "-o", "-"],
    ["--language", "EN", "--format", "dot", "-o", "-"],
]
COMMANDS = {"convert": CONVERT, "check": CHECK, "map": MAP}


def fail(message):
    print("differential: " + message, file=sys.stderr)
    sys.exit(2)


def git(*args, cwd=ROOT, check=True):
    done = subprocess.run(["git", *args], cwd=cwd, capture_output=True, text=True)
    if check and done.returncode != 0:
        fail("git " + " ".join(args) + ": " + done.stderr.strip())
    return done


# ---- Building both sides ----

def build(source, folder, log):
    """Configures and builds the two targets; the compiler's output goes to `log`."""
    with open(log, "w") as out:
        for command in (["cmake", "-S", str(source), "-B", str(folder), *CMAKE_OPTIONS],
                        ["ninja", "-C", str(folder), *TARGETS]):
            out.write("$ " + shlex.join(command) + "\n")
            out.flush()
            if subprocess.run(command, stdout=out, stderr=subprocess.STDOUT).returncode != 0:
                fail(f"building {source} failed; see {log}")
    program = folder / "bin" / "talewright-cli"
    if not program.is_file():
        fail(f"{program} was not built")
    return program


def worktree(name, commit):
    """build-diff/NAME-src checked out at `commit`, made or moved as needed."""
    source = WORK / f"{name}-src"
    top = git("-C", str(source), "rev-parse", "--show-toplevel", check=False) if source.is_dir() else None
    if top is not None and top.returncode == 0 and Path(top.stdout.strip()) == source:
        git("-C", str(source), "checkout", "--quiet", "--force", "--detach", commit)
    else:
        if source.exists():
            shutil.rmtree(source)
        git("worktree", "prune")
        git("worktree", "add", "--quiet", "--detach", str(source), commit)
    return source


def build_commit(name, folder, commit):
    """A commit built in a worktree of its own; kept until the commit changes."""
    stamp = folder / "differential-commit"
    program = folder / "bin" / "talewright-cli"
    if stamp.is_file() and stamp.read_text().strip() == commit and program.is_file():
        return program, f"{commit[:12]}, cached"
    started = time.monotonic()
    source = worktree(name, commit)
    stamp.unlink(missing_ok=True)
    program = build(source, folder, WORK / f"{folder.name}-build.log")
    stamp.write_text(commit + "\n")
    return program, f"{commit[:12]}, built in {time.monotonic() - started:.0f} s"


def build_tree():
    """The working tree as it is, uncommitted changes included."""
    started = time.monotonic()
    program = build(ROOT, WORK / "new", WORK / "new-build.log")
    head = git("rev-parse", "--short=12", "HEAD").stdout.strip()
    changed = " with uncommitted changes" if git("status", "--porcelain", "--untracked-files=no").stdout else ""
    return program, f"the tree at {head}{changed}, built in {time.monotonic() - started:.0f} s"


def resolve(name):
    commit = git("rev-parse", "--verify", "--quiet", name + "^{commit}", check=False).stdout.strip()
    if not commit:
        fail(f"{name} is no commit")
    return commit


# ---- Inputs ----

class Input:
    """A raw file and what lies beside it, such as picture folders."""

    def __init__(self, name, raw, code="df01", beside=None):
        self.name = name
        self.raw = raw
        self.code = code
        self.beside = beside or {}  # relative path -> bytes

    def lay_out(self, folder):
        folder.mkdir(parents=True)
        (folder / RAW).write_bytes(self.raw)
        (folder / "table.rpl").write_bytes(REPLACEMENTS)
        (folder / "table-lf.rpl").write_bytes(REPLACEMENTS_LF)
        for relative, data in self.beside.items():
            path = folder / relative
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


def folder_files(folder, prefix):
    return {prefix + "/" + str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}


def pictures_beside(folder, code):
    """The picture folder under its own code and under the default code DF01."""
    files = {}
    for path in sorted(folder.iterdir()):
        if path.is_dir():
            files.update(folder_files(path, path.name))
            if path.name.upper() == code.upper():
                files.update(folder_files(path, "DF01"))
    return files


def odd_encodings(sample):
    text = sample.decode("utf-8")
    lines = sample.split(b"\n")
    middle = len(lines) // 2
    invalid = b"\n".join(lines[:middle] + [b"caf\xe9 \xc3 \xff\xfe \xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80"]
                         + lines[middle:]) + b"\xe2\x80"
    nul = b"\n".join(lines[:middle] + [b"a\x00b"] + lines[middle:]) + b"\x00"
    return [
        ("utf-16le-bom", b"\xff\xfe" + text.encode("utf-16-le")),
        ("utf-16be-bom", b"\xfe\xff" + text.encode("utf-16-be")),
        ("utf-8-bom", b"\xef\xbb\xbf" + sample),
        ("windows-1252", text.encode("cp1252")),
        ("invalid-utf-8", invalid),
        ("crlf", sample.replace(b"\n", b"\r\n")),
        ("lone-cr", sample.replace(b"\n", b"\r")),
        ("nul-bytes", nul),
        ("100-blank-lines", b"\n" * 100 + sample),
    ]


def gather_inputs():
    inputs = []
    sample = ROOT / "samples" / "sample_book.txt"
    sample_bytes = sample.read_bytes()
    inputs.append(Input("samples/sample_book.txt", sample_bytes, "tw01", pictures_beside(sample.parent, "TW01")))

    golden_codes = {"french": "df01", "english": "en01", "keep_accents": "ka01", "empty": "em01",
                    "no_paragraphs": "np01"}
    for folder in sorted((ROOT / "tests" / "golden").iterdir()):
        raw = folder / "raw.txt"
        if raw.is_file():
            code = golden_codes.get(folder.name, "df01")
            inputs.append(Input(f"golden/{folder.name}", raw.read_bytes(), code, pictures_beside(folder, code)))

    seen = set()
    for corpus in ("corpus", "regressions"):
        for path in sorted((ROOT / "fuzz" / corpus / "conversion").iterdir()):
            if not path.is_file() or path.name.startswith("."):
                continue
            data = path.read_bytes()
            digest = hashlib.sha1(data).digest()
            if digest in seen:  # the same bytes under another name
                continue
            seen.add(digest)
            inputs.append(Input(f"fuzz/{corpus}/{path.name}", data))

    for kind, _ in books.KINDS:
        for label, size in GENERATED_SIZES:
            text, pictures = books.generate(kind, size)
            beside = {f"DF01/{n}.bmp": books.bitmap(n) for n in pictures}
            inputs.append(Input(f"generated/{kind}-{label}", text, "df01", beside))

    for label, data in odd_encodings(sample_bytes):
        inputs.append(Input(f"encoding/{label}", data))
    return inputs


# ---- Running and comparing ----

class Case:
    def __init__(self, index, source, command, options):
        self.index = index
        self.source = source
        self.command = command
        self.options = [o.replace("{code}", source.code) for o in options]

    def arguments(self, new_args):
        args = [self.command, RAW, *self.options]
        if new_args and self.command in ("convert", "check", "map"):
            args += new_args
        return args

    def label(self):
        return shlex.join([self.command, *self.options])


def run_side(program, case, folder, new_args, env):
    case.source.lay_out(folder)
    try:
        done = subprocess.run([str(program), *case.arguments(new_args)], cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=RUN_TIMEOUT)
        outcome = {"exit status": str(done.returncode).encode(), "stdout": done.stdout, "stderr": done.stderr}
    except subprocess.TimeoutExpired as e:
        outcome = {"exit status": b"timed out", "stdout": e.stdout or b"", "stderr": e.stderr or b""}
    for path in sorted(folder.rglob("*")):
        if path.is_file():
            outcome["file " + str(path.relative_to(folder))] = path.read_bytes()
    return outcome


def excerpt(data, offset):
    piece = data[max(0, offset - 12):offset + 28]
    text = "".join(chr(b) if 32 <= b < 127 and b != 0x22 and b != 0x5C else f"\\x{b:02x}" for b in piece)
    return ("..." if offset > 12 else "") + '"' + text + '"' + ("..." if offset + 28 < len(data) else "")


def differences(base, new):
    lines = []
    for key in sorted(set(base) | set(new)):
        if key not in new:
            lines.append(f"{key}: only on the base side ({len(base[key])} bytes)")
        elif key not in base:
            lines.append(f"{key}: only on the new side ({len(new[key])} bytes)")
        elif base[key] != new[key]:
            a, b = base[key], new[key]
            offset = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            lines.append(f"{key}: differs at byte {offset} (base {len(a)} bytes {excerpt(a, offset)}, "
                         f"new {len(b)} bytes {excerpt(b, offset)})")
    return lines


def run_case(case, programs, runs, keep, new_args, env):
    folder = runs / f"{case.index:05d}"
    work = folder / "work"
    outcomes = {}
    for side in ("base", "new"):
        outcomes[side] = run_side(programs[side], case, work, new_args if side == "new" else [], env)
        work.rename(folder / side)
    found = differences(outcomes["base"], outcomes["new"])
    kept = None
    if found and keep:
        kept = WORK / "kept" / folder.name
        shutil.rmtree(kept, ignore_errors=True)
        kept.parent.mkdir(parents=True, exist_ok=True)
        shutil.move(str(folder), str(kept))
        (kept / "command").write_text(shlex.join(case.arguments([])) + "\n" +
                                      shlex.join(case.arguments(new_args)) + "\n")
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return case, found, kept, outcomes["base"]["exit status"].decode()


def parse_arguments():
    parser = argparse.ArgumentParser(prog="scripts/differential", description=__doc__.split("\n\n")[0])
    parser.add_argument("base", nargs="?", default=DEFAULT_BASE, metavar="BASE_COMMIT",
                        help=f"the commit to compare against (default {DEFAULT_BASE})")
    parser.add_argument("--new-commit", metavar="COMMIT",
                        help="build this commit as the new side, in a worktree of its own (default: the working tree)")
    parser.add_argument("--new-args", default="", metavar="ARGS",
                        help="arguments appended to every new-side convert, check and map command, e.g. "
                             "--new-args '--max-findings 0' (a single flag as --new-args=--flag)")
    parser.add_argument("--only", action="append", choices=sorted(COMMANDS), metavar="COMMAND",
                        help="run only this command: convert, check or map (may be given again)")
    parser.add_argument("--inputs", metavar="PATTERN", help="only the inputs whose name matches, e.g. 'golden/*'")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="N",
                        help="runs at a time (default: the number of cores)")
    parser.add_argument("--keep", action="store_true",
                        help="keep the folders of differing runs in build-diff/kept/ (base/, new/ and the command)")
    args = parser.parse_args()
    if args.jobs < 1:
        parser.error("--jobs takes a number from 1")
    return args


def main():
    args = parse_arguments()
    new_args = shlex.split(args.new_args)
    WORK.mkdir(exist_ok=True)
    lock = open(WORK / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        fail("another differential run is using build-diff/")

    started = time.monotonic()
    base, base_note = build_commit("base", WORK / "base", resolve(args.base))
    if args.new_commit:
        new, new_note = build_commit("new", WORK / "new-commit", resolve(args.new_commit))
    else:
        new, new_note = build_tree()
    print(f"base: {base_note}\nnew: {new_note}")
    if args.keep:
        shutil.rmtree(WORK / "kept", ignore_errors=True)

    inputs = [i for i in gather_inputs() if not args.inputs or fnmatch.fnmatchcase(i.name, args.inputs)]
    commands = args.only or list(COMMANDS)
    cases = []
    for source in inputs:
        for command in commands:
            for options in COMMANDS[command]:
                cases.append(Case(len(cases), source, command, options))
    option_sets = sum(len(COMMANDS[c]) for c in commands)
    print(f"{len(inputs)} inputs x {option_sets} option sets = {len(cases)} runs on {args.jobs} jobs", flush=True)

    env = dict(os.environ, SOURCE_DATE_EPOCH=EPOCH, LC_ALL="C.UTF-8", TZ="UTC")
    shm = Path("/dev/shm")
    parent = shm if shm.is_dir() and os.access(shm, os.W_OK) else WORK
    runs = Path(tempfile.mkdtemp(prefix="talewright-differential-", dir=parent))
    failed = 0
    statuses = {}  # (command, options) -> {base exit status: runs}
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            work = [pool.submit(run_case, c, {"base": base, "new": new}, runs, args.keep, new_args, env)
                    for c in cases]
            for future in work:
                case, found, kept, status = future.result()
                tally = statuses.setdefault((case.command, case.label()), {})
                tally[status] = tally.get(status, 0) + 1
                if found:
                    failed += 1
                    where = f" [kept in {kept.relative_to(ROOT)}]" if kept else ""
                    for line in found:
                        print(f"DIFF {case.source.name} | {case.label()} | {line}{where}", flush=True)
    finally:
        shutil.rmtree(runs, ignore_errors=True)
    # An option set that the base refuses for every input compares nothing but the refusal.
    for (command, label), tally in statuses.items():
        if set(tally) == {"2"} and len(inputs) > 1:
            print(f"note: every run of \"{label}\" exited with 2 (usage error) on the base side")
    for command in commands:
        tally = {}
        for (c, _), counts in statuses.items():
            for status, count in counts.items():
                if c == command:
                    tally[status] = tally.get(status, 0) + count
        print(f"{command}: base exit status " + ", ".join(f"{s}: {n}" for s, n in sorted(tally.items())))
    print(f"{len(inputs)} inputs, {len(cases)} runs in {time.monotonic() - started:.0f} s")
    print(f"{len(cases) - failed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
