#!/usr/bin/env python3
"""Counts the seams above the protocol engine, in a git revision and in the working tree.

    count.py [--rev REV] [--list]

Prints, for REV (default: main) and for the working tree, the layers above the protocol (charting,
controls, shell, measurement, sensorpages, storage, app):

- null checks of host pointers: a pointer to a host (a class named C...Host), to the engine (CComPort)
  or to the main frame tested for null (== / != nullptr, !p, p ?, p as a condition, a declaration in a
  condition). Each check that stays must carry its reason on its line or in the comment just above it
  ("// absent: ...").
- page lookups with a cast: a window taken from the frame's window table by its kind
  (GetRegisteredWindow) and cast, or a host cast to another host.
- dynamic_cast outside the framework (every layer but src/framework).
- writes into the engine's data members from the layers above it: an engine member (declared in
  protocol/CComPort.h or CTervane_Send.h) assigned, incremented or bound to a non-const reference through
  an engine reference or pointer. The main frame's writes into the members it inherits are the engine's
  own and not counted. Writes into the fields of the engine's records (m_sSensor, m_sMeasuredValues, ...)
  are listed apart: the value pipeline, the connection and calibration pages own those fields.

--list prints every counted place of the working tree.
"""
import argparse
import os
import re
import subprocess
import sys

LAYERS = ["charting", "controls", "shell", "measurement", "sensorpages", "storage", "app"]
ENGINE_HEADERS = ["src/protocol/CComPort.h", "src/protocol/CTervane_Send.h"]
HOST_TYPE = r"(?:C\w*Host|CComPort|CMainFrame)"
REASON = re.compile(r"//\s*absent:")


def read_files(root, rev):
    """{path: text} of src/ at rev (None: the working tree)."""
    files = {}
    if rev is None:
        for dirpath, _, names in os.walk(os.path.join(root, "src")):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.join(dirpath, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        files[os.path.relpath(path, root)] = f.read()
        return files
    names = subprocess.run(["git", "-C", root, "ls-tree", "-r", "--name-only", rev, "src/"],
                           capture_output=True, text=True, check=True).stdout.split()
    names = [n for n in names if n.endswith((".h", ".cpp"))]
    query = "".join("%s:%s\n" % (rev, n) for n in names).encode()
    out = subprocess.run(["git", "-C", root, "cat-file", "--batch"], input=query, capture_output=True,
                         check=True).stdout
    pos = 0
    for name in names:
        header_end = out.index(b"\n", pos)
        size = int(out[pos:header_end].split()[2])
        files[name] = out[header_end + 1:header_end + 1 + size].decode("utf-8", errors="replace")
        pos = header_end + 1 + size + 1
    return files


def strip_code(text):
    """The text with comments and string literals blanked, lines kept."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text,
                  flags=re.S)


def layer_of(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "src" else None


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def balanced_argument(text, pos):
    """The text between the parenthesis at pos and its partner."""
    depth = 0
    for j in range(pos, len(text)):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if depth == 0:
                return text[pos + 1:j]
    return text[pos + 1:]


DECLARED = re.compile(r"\b" + HOST_TYPE + r"\s*[*&]\s*(?:const\s+)?(\w+)\s*(\()?")
AUTO = re.compile(r"\bauto\s*\*\s*(\w+)\s*=\s*([^;]*)")
# A pointer expression: an optional chain of members, a name, an optional empty call.
EXPR = r"((?:\w+\s*(?:->|\.)\s*)*)(\w+)(\s*\(\s*\))?"


def host_names(code_by_path):
    """Per file: names of variables that hold a host pointer and of functions that give one. Members
    (m_...) and functions count in every file, other names in the file that declares them."""
    members, functions, local = set(), set(), {}
    for path, code in code_by_path.items():
        names = local.setdefault(path, set())
        for name, paren in DECLARED.findall(code):
            if paren:
                functions.add(name)
            elif name.startswith("m_"):
                members.add(name)
            else:
                names.add(name)
    for path, code in code_by_path.items():
        for name, rhs in AUTO.findall(code):
            if host_source(rhs, functions):
                local[path].add(name)
    return {path: (members | names, functions) for path, names in local.items()}


def has_reason(lines, n):
    """The check on line n (from 1) carries "// absent: ..." on its line or in the comment above it."""
    if REASON.search(lines[n - 1]):
        return True
    i = n - 2
    while i >= 0 and lines[i].strip().startswith("//"):
        if REASON.search(lines[i]):
            return True
        i -= 1
    return False


def host_source(rhs, functions):
    """The right side of a declaration gives a host pointer."""
    rhs = rhs.strip()
    getter = r"^&?\s*(?:\w+\s*(?:->|\.)\s*)*(%s)\s*\(" % "|".join(functions)
    return bool(re.match(r"dynamic_cast\s*<\s*" + HOST_TYPE + r"\s*\*", rhs) or
                (functions and re.match(getter, rhs)))


def is_host(variables, functions, name, call):
    return name in functions if call else name in variables


def null_checks(path, code, text, variables, functions):
    tests = [
        EXPR + r"\s*[!=]=\s*(?:nullptr|NULL)\b",
        r"\b(?:nullptr|NULL)\s*[!=]=\s*" + EXPR,
        r"!\s*" + EXPR + r"(?!\s*(?:->|\.|\(|\w|\[))",
        r"(?<![\w>.])" + EXPR + r"\s*\?(?!\?)",
        r"(?:\bif\s*\(|\bwhile\s*\()\s*" + EXPR + r"\s*\)",
        r"(?:&&|\|\|)\s*" + EXPR + r"\s*(?=\)|&&|\|\||;|\?)",
        r"(?:\bif\s*\(|\bwhile\s*\(|\(|=|\breturn)\s*" + EXPR + r"\s*(?=&&|\|\|)",
    ]
    lines = text.split("\n")
    found, seen = [], set()

    def add(pos):
        n = line_of(code, pos)
        found.append((path, n, lines[n - 1].strip(), has_reason(lines, n)))

    for pattern in tests:
        for m in re.finditer(pattern, code):
            name, call = m.group(2), m.group(3)
            if m.start(2) in seen or not is_host(variables, functions, name, call):
                continue
            seen.add(m.start(2))
            add(m.start())
    for m in re.finditer(r"\bif\s*\(\s*(auto|\w+)\s*\*\s*(\w+)\s*=\s*([^;]*)", code):
        if re.fullmatch(HOST_TYPE, m.group(1)) or (m.group(1) == "auto" and host_source(m.group(3), functions)):
            add(m.start())
    return found


def lookups_with_cast(path, code):
    found = []
    casts = r"\bdynamic_cast\s*<\s*([\w:]+)\s*\*\s*>\s*(?=\()|\b\w+::FromWindow\s*(?=\()|\bDYNAMIC_DOWNCAST\s*(?=\()"
    for m in re.finditer(casts, code):
        argument = balanced_argument(code, m.end())
        target = m.group(1) or ""
        if "GetRegisteredWindow" in argument or re.fullmatch(r"C\w*Host", target):
            found.append((path, line_of(code, m.start()),
                          " ".join(code[m.start():m.end() + len(argument) + 2].split())))
    return found


def engine_members(files):
    members = set()
    for header in ENGINE_HEADERS:
        code = strip_code(files.get(header, ""))
        members.update(re.findall(r"^\s+[\w:<>, ]+?[\s*&]+(m_\w+)\s*(?:[=;{\[]|$)", code, re.M))
    return members


# The engine's records (SensorStruct m_sSensor, MeasuredValuesStruct m_sMeasuredValues, ...).
RECORD = re.compile(r"m_s[A-Z]")
ASSIGN = r"\s*(?:=(?!=)|\+=|-=|\*=|/=|\|=|&=|\^=|\+\+|--)"


def engine_writes(path, code, members, variables, functions):
    """Writes through an engine reference: (owner, member, rest) where owner names the engine."""
    direct, fields = [], []
    engines = {n for n in variables if not n.startswith("m_p")} | {"m_port", "m_engine"}
    engines |= set(re.findall(r"\bCComPort\s*[&*]\s*(\w+)", code))
    owner = r"\b(\w+)(\s*\(\s*\))?\s*(?:->|\.)\s*(m_\w+)"
    tail = r"((?:\s*(?:\[[^\]]*\]|\.at\s*\([^)]*\)|\.\w+))*)"

    def engine(m):
        return m.group(3) in members and (m.group(1) in functions if m.group(2) else m.group(1) in engines)

    for m in re.finditer(owner + tail + ASSIGN, code):
        if engine(m):
            (fields if m.group(4).strip() or RECORD.match(m.group(3)) else direct).append(
                (path, line_of(code, m.start()), " ".join(code[m.start():m.end()].split())))
    for m in re.finditer(r"(?:\+\+|--)\s*" + owner, code):
        if engine(m):
            direct.append((path, line_of(code, m.start()), " ".join(code[m.start():m.end()].split())))
    for m in re.finditer(r"(?<!const )\b[\w:]+\s*&\s*\w+\s*=\s*" + owner + r"\s*;", code):
        if engine(m):
            (fields if RECORD.match(m.group(3)) else direct).append((path, line_of(code, m.start()), " ".join(code[m.start():m.end()].split())))
    return direct, fields


def count(files):
    above = {p: t for p, t in files.items() if layer_of(p) in LAYERS}
    code = {p: strip_code(t) for p, t in above.items()}
    names = host_names(code)
    members = engine_members(files)
    result = {"null": [], "lookup": [], "dynamic_cast": [], "write": [], "field": []}
    for path in sorted(above):
        variables, functions = names[path]
        result["null"] += null_checks(path, code[path], above[path], variables, functions)
        result["lookup"] += lookups_with_cast(path, code[path])
        if layer_of(path) != "app":
            direct, fields = engine_writes(path, code[path], members, variables, functions)
            result["write"] += direct
            result["field"] += fields
    for path in sorted(files):
        if layer_of(path) and layer_of(path) != "framework":
            c = strip_code(files[path])
            for m in re.finditer(r"\bdynamic_cast\s*<", c):
                n = line_of(c, m.start())
                result["dynamic_cast"].append((path, n, files[path].split("\n")[n - 1].strip()))
    return result


def summary(result):
    unreasoned = sum(1 for r in result["null"] if not r[3])
    return [
        ("null checks of host pointers", len(result["null"])),
        ("  of them without a reason", unreasoned),
        ("page lookups with a cast", len(result["lookup"])),
        ("dynamic_cast outside the framework", len(result["dynamic_cast"])),
        ("writes into the engine's data members", len(result["write"])),
        ("writes into fields of the engine's records", len(result["field"])),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rev", default="main")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    root = subprocess.run(["git", "rev-parse", "--show-toplevel"], capture_output=True, text=True,
                          check=True, cwd=os.path.dirname(os.path.abspath(__file__))).stdout.strip()
    before = count(read_files(root, args.rev))
    after = count(read_files(root, None))
    print("%-46s %10s %10s" % ("", args.rev, "worktree"))
    for (label, b), (_, a) in zip(summary(before), summary(after)):
        print("%-46s %10d %10d" % (label, b, a))
    if args.list:
        for key, title in [("null", "null checks"), ("lookup", "lookups with a cast"),
                           ("dynamic_cast", "dynamic_cast"), ("write", "writes"), ("field", "field writes")]:
            print("\n%s:" % title)
            for entry in after[key]:
                print("  %s:%d: %s" % entry[:3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
