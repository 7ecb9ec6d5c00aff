#!/usr/bin/env python3
"""Checks what the unity build of the layer libraries can hide (the test check_sources runs it on the build a
test run has made; run it by hand after adding sources, helpers or includes):

1. File-local names (in an unnamed namespace, or static at file scope) that two sources of one layer library
   define. In a unity batch two such functions with different parameters become silent overloads, and two
   constants or types a compile error; a source in TQ5_UNITY_EXCLUDED is compiled on its own and clashes
   with none. Identical type aliases are harmless and not counted.
2. Every source of src/, tests/, tools/ and bench/ compiled on its own with -fsyntax-only, with the flags
   and include paths of the build (ninja's compile commands) but without the precompiled header, which
   would otherwise stand in for a missing include of framework/AfxWin32.h.

    check-sources.py [--names] [BUILD_DIR]

BUILD_DIR: a configured build tree (default: $BUILD_DIR, else build/ of this tree); --names: part 1 only.

Prints each clash and each source that does not compile on its own (with its first diagnostics); exits 1
if there are any, 2 when BUILD_DIR is not a configured build tree.
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
from collections import defaultdict

ROOT = pathlib.Path(__file__).resolve().parent.parent
CHECKED_FOLDERS = ("src", "tests", "tools", "bench")
KEYWORDS = {"const", "constexpr", "constinit", "inline", "static", "extern", "unsigned", "signed",
            "thread_local", "volatile", "mutable", "noexcept", "override", "final", "typename", "operator"}


def strip(text):
    """The text without comments, literals and preprocessor lines (line count kept)."""
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', lambda m: "0" + "\n" * m.group(0).count("\n"), text)
    text = re.sub(r"//[^\n]*|/\*(?:.|\n)*?\*/|\"(?:\\.|[^\"\\\n])*\"|'(?:\\.|[^'\\\n])*'",
                  lambda m: " " + "\n" * m.group(0).count("\n") if m.group(0)[0] == "/" else "0", text)
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", "", text, flags=re.M)


def skip_angles(tokens, i):
    """The index after the template argument list that starts at tokens[i] ('<')."""
    depth = 0
    while i < len(tokens):
        depth += {"<": 1, ">": -1}.get(tokens[i], 0)
        i += 1
        if depth == 0:
            break
    return i


def declared_name(tokens):
    """The name a namespace-scope declaration defines, or None (a qualified name defines nothing new)."""
    if tokens and tokens[0] == "template":
        tokens = tokens[skip_angles(tokens, 1):]
    if not tokens or tokens[0] in ("using", "typedef", "friend", "static_assert"):
        return tokens[1] if len(tokens) > 2 and tokens[0] == "using" and tokens[2] == "=" else None
    if tokens[0] in ("struct", "class", "union", "enum"):
        rest = [t for t in tokens[1:] if t not in ("class", "struct")]
        return rest[0] if rest and re.match(r"[A-Za-z_]", rest[0]) else None
    depth = 0
    for i, tok in enumerate(tokens):
        if tok == "<":
            depth += 1
        elif tok == ">":
            depth -= 1
        elif depth == 0 and tok in ("(", "=", "[", "{", ";", ":"):
            prev = tokens[i - 1] if i else ""
            if tok == ":" or not re.match(r"[A-Za-z_]\w*$", prev) or prev in KEYWORDS:
                return None
            return None if i > 1 and tokens[i - 2] == "::" else prev
    return None


def file_local_names(path):
    """{name: (line, its declaration if an alias)} of the names the source defines with internal linkage."""
    text = strip(path.read_text(encoding="utf-8"))
    names = {}
    scopes = []  # per open brace: "anon", "ns" or "block"
    statement, line_of = [], 0
    line = 1
    for m in re.finditer(r"\n|[A-Za-z_]\w*|::|\S", text):
        tok = m.group(0)
        if tok == "\n":
            line += 1
            continue
        at_namespace_scope = all(s in ("anon", "ns") for s in scopes)
        if tok == "{":
            if at_namespace_scope and statement[:1] == ["namespace"]:
                scopes.append("anon" if len(statement) == 1 else "ns")
                statement = []
                continue
            if at_namespace_scope and statement:
                record(names, statement, scopes, line_of)
            scopes.append("block")
            statement.append(tok)
            continue
        if tok == "}":
            kind = scopes.pop() if scopes else "block"
            if kind != "block":
                statement = []
            elif all(s in ("anon", "ns") for s in scopes) and not statement_continues(statement):
                statement = []
            continue
        if not at_namespace_scope:
            continue
        if tok == "namespace" or macro_call(statement):
            statement = []
        if not statement:
            line_of = line
        statement.append(tok)
        if tok == ";":
            record(names, statement, scopes, line_of)
            statement = []
    return names


def macro_call(statement):
    """The statement so far is a whole macro call with no ';' (IMPLEMENT_DYNCREATE(...), ON_WM_TIMER())."""
    if len(statement) < 3 or not re.match(r"[A-Z_][A-Z0-9_]*$", statement[0]) or statement[1] != "(":
        return False
    depth = 0
    for i, tok in enumerate(statement[1:], 1):
        depth += {"(": 1, ")": -1}.get(tok, 0)
        if depth == 0:
            return i == len(statement) - 1
    return False


def statement_continues(statement):
    """A brace closed at namespace scope ends a function body, but not a class or `T x = {...}`."""
    tokens = statement[skip_angles(statement, 1):] if statement[:1] == ["template"] else statement
    head = tokens[:tokens.index("(")] if "(" in tokens else tokens
    return tokens[:1] in (["struct"], ["class"], ["union"], ["enum"]) or "=" in head


def record(names, statement, scopes, line):
    if statement[0] in ("extern",):
        return
    internal = "anon" in scopes or statement[0] == "static" or (
        statement[0] in ("const", "constexpr") and "(" not in statement[:statement.index("=")]
        if "=" in statement else False)
    if not internal:
        return
    name = declared_name(statement[1:] if statement[0] == "static" else statement)
    if name and name not in names:
        names[name] = (line, " ".join(statement) if statement[0] == "using" else None)


def excluded():
    """The sources of TQ5_UNITY_EXCLUDED in the top CMakeLists.txt (as layer/File.cpp)."""
    text = re.sub(r"#[^\n]*", "", (ROOT / "CMakeLists.txt").read_text(encoding="utf-8"))
    block = re.search(r"set\(TQ5_UNITY_EXCLUDED([^)]*)\)", text)
    return set(re.findall(r"[\w/]+\.cpp", block.group(1))) if block else set()


def name_clashes():
    """Prints the file-local names defined by more than one source of a library; returns the clashes."""
    apart = excluded()
    clashes = 0
    for layer in sorted(p for p in (ROOT / "src").iterdir() if p.is_dir()):
        defined = defaultdict(list)
        for source in sorted(layer.glob("*.cpp")):
            for name, (line, alias) in file_local_names(source).items():
                defined[name].append((f"{layer.name}/{source.name}", line, alias))
        for name, places in sorted(defined.items()):
            aliases = {p[2] for p in places}
            if len(places) < 2 or (len(aliases) == 1 and None not in aliases):
                continue
            clash = len([p for p in places if p[0] not in apart]) > 1
            clashes += clash
            where = ", ".join(f"{f}:{l}" + (" (excluded)" if f in apart else "") for f, l, _ in places)
            print(f"{'clash' if clash else 'apart'} {name}: {where}")
    print(f"{clashes} file-local names defined by more than one source of a unity batch")
    return clashes


def compile_commands(build):
    """{source: command} for every C and C++ source of this tree that the build compiles, a unity batch
    stood for by the sources it includes; the libraries with the standard library's assertions (a second
    build of the same sources) are left out."""
    rules = subprocess.run(["ninja", "-C", build, "-t", "rules"], capture_output=True, text=True, check=True)
    compilers = [r for r in rules.stdout.split() if re.match(r"C(XX)?_COMPILER__", r) and "checked" not in r]
    out = subprocess.run(["ninja", "-C", build, "-t", "compdb", *compilers], capture_output=True, text=True,
                         check=True)
    commands = {}
    for entry in json.loads(out.stdout):
        path = pathlib.Path(entry["directory"], entry["file"]).resolve()
        if re.match(r"unity_\d+_cxx\.cxx$", path.name):
            sources = re.findall(r'^#include "([^"]+)"', path.read_text(encoding="utf-8"), re.M)
        else:
            sources = [str(path)]
        for source in map(pathlib.Path, sources):
            if source.suffix != ".hxx" and source.is_relative_to(ROOT) and \
                    source.relative_to(ROOT).parts[0] in CHECKED_FOLDERS:
                commands.setdefault(source, (entry["directory"], entry["command"]))
    return commands


def syntax_command(command, source):
    """The build's command for one source, checking its syntax only, without the precompiled header. The
    build's compiler launcher (ccache) stays: a source that passed, unchanged and with its headers unchanged,
    is taken from the cache with its diagnostics."""
    args = shlex.split(command)
    start = next(i for i, a in enumerate(args) if re.search(r"(g\+\+|gcc|c\+\+|clang)[-\w.]*$", a))
    kept, skip = [], False
    for arg, after in zip(args[start:], args[start + 1:] + [""]):
        if skip:
            skip = False
        elif arg in ("-o", "-c", "-MT", "-MF", "-MQ") or (arg == "-include" and "cmake_pch" in after):
            skip = True
        elif arg not in ("-MD", "-Winvalid-pch", "-fpch-preprocess"):
            kept.append(arg)
    return args[:start] + kept + ["-fsyntax-only", str(source)]


def check(source, directory, command):
    result = subprocess.run(syntax_command(command, source), cwd=directory, capture_output=True, text=True)
    diagnostics = result.stdout + result.stderr
    return source, result.returncode != 0 or "warning:" in diagnostics, diagnostics


def failing_sources(build):
    """Compiles each source on its own; prints each that fails or warns; returns their count."""
    commands = compile_commands(build)
    jobs = max(1, (os.cpu_count() or 2) // 2)
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for source, bad, diagnostics in pool.map(lambda s: check(s, *commands[s]), sorted(commands)):
            if bad:
                failed += 1
                print(f"FAIL {source.relative_to(ROOT)}")
                print("\n".join("    " + l for l in diagnostics.splitlines()[:12]), flush=True)
    print(f"{len(commands)} sources compiled on their own, {failed} failed")
    return failed


def main():
    args = sys.argv[1:]
    names_only = "--names" in args
    args = [a for a in args if a != "--names"]
    build = args[0] if args else os.environ.get("BUILD_DIR", str(ROOT / "build"))
    if not names_only and not (pathlib.Path(build) / "build.ninja").is_file():
        print(f"check-sources.py: {build!r} is not a configured build tree (scripts/build.sh makes one)",
              file=sys.stderr)
        return 2
    clashes = name_clashes()
    failed = 0 if names_only else failing_sources(build)
    return 1 if clashes or failed else 0


if __name__ == "__main__":
    sys.exit(main())
