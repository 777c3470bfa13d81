#!/usr/bin/env python3
"""Prints the translation units of a build's compile_commands.json that scripts/lint.sh checks.

Usage: scripts/lint_units.py BUILD_DIR [--all]

Every unit of the tree's own sources (not the generated files in the build folder), or, on a
branch that is not merged into main and without --all, only the units a change since main can
affect: those whose source or any file they include (as the build's depfiles list them) differs
from main, committed or not. A unit the build has not compiled yet has no depfile and is always
checked, and a change of .clang-tidy checks every unit.
"""

import json
import os
import shlex
import subprocess
import sys


def git(*arguments):
    return subprocess.run(["git", *arguments], capture_output=True, text=True, check=False)


def changed_since_main(root):
    """The absolute paths that differ from where the branch left main; None to check everything."""
    if git("rev-parse", "--verify", "--quiet", "main").returncode != 0:
        return None
    if git("merge-base", "--is-ancestor", "HEAD", "main").returncode == 0:
        return None  # main itself, or a branch with nothing of its own: the whole tree
    base = git("merge-base", "main", "HEAD").stdout.strip()
    names = git("diff", "--name-only", base).stdout.split()
    names += git("ls-files", "--others", "--exclude-standard").stdout.split()
    if ".clang-tidy" in names:
        return None
    return {os.path.join(root, name) for name in names}


def depfile_of(entry):
    """The depfile the compiler writes beside the unit's object file (the argument of -o)."""
    arguments = shlex.split(entry["command"])
    return os.path.join(entry["directory"], arguments[arguments.index("-o") + 1] + ".d")


def included_files(depfile, directory):
    """The files a depfile names (the object file before the colon, then its prerequisites)."""
    with open(depfile, encoding="utf-8") as text:
        content = text.read().replace("\\\n", " ")
    return {os.path.normpath(os.path.join(directory, name)) for name in content.partition(":")[2].split()}


def main():
    build = os.path.abspath(sys.argv[1])
    root = os.getcwd()
    changed = None if "--all" in sys.argv[2:] else changed_since_main(root)
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = json.load(commands)
    printed = set()
    for entry in entries:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if source in printed or not source.startswith(root + os.sep) or source.startswith(build + os.sep):
            continue
        if changed is not None:
            depfile = depfile_of(entry)
            if os.path.exists(depfile) and not (changed & ({source} | included_files(depfile, entry["directory"]))):
                continue
        printed.add(source)
        print(source)


if __name__ == "__main__":
    main()
