#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 padbinder developers
# SPDX-License-Identifier: MIT
"""Holds ARCHITECTURE.md to the tree: each claim it marks as checked, read
from the page itself (after its "<!-- architecture: NAME -->" markers), is
compared with the sources, and every file the page names must exist.

    architecture.py SOURCE_DIR          checks; prints a line per failure
                                        (README.md's layout table too)
    architecture.py SOURCE_DIR --rules  prints the layers' rules for
                                        check.sh layers, "folder:may..."
    architecture.py SOURCE_DIR --page FILE
                                        checks the tree against FILE, a
                                        page with a claim planted in it
"""

import pathlib
import re
import subprocess
import sys

PRODUCT = ("framework", "window", "export", "app")


def section(page, name):
    """The text after the marker, up to a blank line or the next item of the
    list it stands in."""
    start = page.index(f"<!-- architecture: {name} -->")
    rest = page[start:].split("\n", 1)[1]
    return re.split(r"\n\s*\n|\n- ", rest, maxsplit=1)[0]


def ticked(text):
    return re.findall(r"`([^`]+)`", text)


NUMBERS = {word: n for n, word in enumerate(
    "zero one two three four five six seven eight nine ten eleven twelve".split())}


def claim(page, title):
    """The invariant whose bold title starts with title, to its end."""
    start = page.index(f"- **{title}")
    return re.split(r"\n- |\n\n", page[start + 2:], maxsplit=1)[0]


def walks(page):
    """Each walk of the last section: its bold title and its paragraph."""
    return re.findall(r"^\*\*(.+?)\*\*(.*?)(?=\n\n|\Z)", page.split("## Four walks", 1)[1], re.M | re.S)


def holdings(page):
    """Each code map row's folder and the names in its "holds" column:
    classes, functions and the like, without their template arguments."""
    rows = []
    for line in section(page, "code map").splitlines()[2:]:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        names = [re.sub(r"<.*>$", "", t) for t in ticked(cells[1])]
        rows.append((ticked(cells[0])[0].rstrip("/"), [n for n in names if re.fullmatch(r"\w+", n)]))
    return rows


def code_map(page):
    rows = []
    for line in section(page, "code map").splitlines()[2:]:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        folder = ticked(cells[0])[0].rstrip("/")
        rows.append((folder, ticked(cells[2]), ticked(cells[3])))
    return rows


def tracked(root):
    listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                            cwd=root, capture_output=True, text=True)
    if listed.returncode == 0:
        return [line for line in listed.stdout.splitlines() if (root / line).exists()]
    return [str(path.relative_to(root)) for path in root.rglob("*") if path.is_file()
            and "build" not in path.relative_to(root).parts[0]]


def sources(files, folders):
    return [f for f in files if f.split("/")[0] in folders and f.endswith((".cpp", ".h"))]


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    page_file = pathlib.Path(sys.argv[3]) if sys.argv[2:3] == ["--page"] else root / "ARCHITECTURE.md"
    page = page_file.read_text()
    rows = code_map(page)
    if sys.argv[2:] == ["--rules"]:
        for folder, may, _ in rows:
            print(f"{folder}:{' '.join(may)}")
        return 0

    files = tracked(root)
    failures = []
    checks = 0

    # Each folder's CMakeLists.txt adds exactly the libraries its row names.
    for folder, _, libraries in rows:
        checks += 1
        text = (root / folder / "CMakeLists.txt").read_text()
        made = re.findall(r"qt_add_library\((\w+)", text)
        if sorted(made) != sorted(libraries):
            failures.append(f"{folder}/CMakeLists.txt adds {made}, the code map says {libraries}")

    # Each test links what the table says, and every test is in it.
    checks += 1
    text = (root / "tests/CMakeLists.txt").read_text()
    linked = dict(re.findall(r"^\s*padbinder_test(?:_executable)?\((\w+) (\w+)\)", text, re.M))
    # The Windows build's, whose shared suites link there as here.
    windows = (root / "tests/windows/tests.cmake").read_text()
    linked.update(re.findall(r"^\s*padbinder_test\((\w+) (\w+)\)", windows, re.M))
    for test, library in re.findall(r"^\s*(tst_\w+):(\w+)\)?$", windows, re.M):
        if linked.setdefault(test, library) != library:
            failures.append(f"{test} links {library} on Windows, {linked[test]} on Linux")
    table = {}
    for line in section(page, "tests").splitlines()[2:]:
        test, library = ticked(line)
        table[test] = library
    if linked != table:
        failures.append(f"tests/CMakeLists.txt links {linked}; ARCHITECTURE.md says {table}")

    # The fixtures are the files of tests/support/.
    checks += 1
    fixtures = sorted(ticked(section(page, "fixtures")))
    present = sorted(f.split("/")[-1] for f in files if f.startswith("tests/support/"))
    if fixtures != present:
        failures.append(f"tests/support/ holds {present}; ARCHITECTURE.md lists {fixtures}")

    product = sources(files, PRODUCT)

    # The files that run routines under the exception policy.
    checks += 1
    named = sorted(t for t in ticked(section(page, "invoke")) if t.endswith(".cpp"))
    calling = sorted({f.split("/")[-1] for f in product if "ExceptionPolicy::invoke" in (root / f).read_text()}
                     | {"ExceptionPolicy.cpp"})
    if named != calling:
        failures.append(f"ExceptionPolicy::invoke is called in {calling}; ARCHITECTURE.md names {named}")

    # The save's calls through the door appear in product code only there.
    checks += 1
    for call in ticked(section(page, "door")):
        # "ioctl(FS_IOC_GETFLAGS)": that call with that request only.
        name, _, argument = call.rstrip(")").partition("(")
        pattern = re.compile(rf"::{name}\s*\([^;]*\b{argument}" if argument else rf"::{name}\s*\(")
        users = [f for f in product if pattern.search((root / f).read_text())]
        if users != ["framework/core/Platform_unix.cpp"]:
            failures.append(f"::{call}( is called in {users}, not only in framework/core/Platform_unix.cpp")

    # The named seams exist: each Class::member in a header that declares
    # the class, each bare class as a class.
    checks += 1
    headers = {f: (root / f).read_text() for f in files if f.endswith(".h") and f.split("/")[0] in PRODUCT}
    for seam in ticked(section(page, "seams")):
        if seam == "QApplication":
            continue
        owner, _, member = seam.partition("::")
        found = any(re.search(rf"\bclass {owner}\b", text) and (not member or re.search(rf"\b{member}\b", text))
                    for text in headers.values())
        if not found:
            failures.append(f"the seam {seam} is not declared in any header")

    # No class keeps a raw pointer to a window.
    checks += 1
    for f in product:
        for number, line in enumerate((root / f).read_text().splitlines(), 1):
            if re.search(r"\b(Window1?|QMainWindow) \*m_\w+", line):
                failures.append(f"{f}:{number}: a raw pointer to a window: {line.strip()}")

    # SDL2: the files the page names alone include it, no product library
    # links it.
    checks += 1
    named = sorted(t for t in ticked(claim(page, "SDL2 is never linked")) if t.endswith((".cpp", ".h")))
    including = sorted(f.split("/")[-1] for f in product if "#include <SDL2/" in (root / f).read_text())
    if including != named:
        failures.append(f"SDL2's header is included by {including}; ARCHITECTURE.md names {named}")
    for f in files:
        if (f.endswith("CMakeLists.txt") and f.split("/")[0] in PRODUCT
                and re.search(r"target_link_libraries\([^)]*SDL2", (root / f).read_text())):
            failures.append(f"{f} links SDL2")

    # What each folder holds, by the code map, is declared in that folder.
    checks += 1
    for folder, held in holdings(page):
        texts = "\n".join((root / f).read_text() for f in files
                          if f.startswith(folder + "/") and f.endswith((".cpp", ".h")))
        for name in held:
            if not re.search(rf"\b{re.escape(name)}\b", texts):
                failures.append(f"the code map says {folder}/ holds {name}, which it does not declare")

    # Each walk's count of files is the count of files it names.
    checks += 1
    for title, text in walks(page):
        counted = re.search(r"\b(\w+) files\b[^.]*\.\s*$", text)
        if not counted:
            continue
        named = {t for t in ticked(text) if t.endswith((".cpp", ".h"))}
        said = NUMBERS.get(counted.group(1).lower())
        if said != len(named):
            failures.append(f"the walk \"{title}\" says {counted.group(1)} files and names {len(named)}")

    # README's layout table names every folder of the tree's top level that
    # holds code or data, and each folder of framework/.
    checks += 1
    readme = (root / "README.md").read_text()
    layout = {}
    for line in section(readme, "layout").splitlines()[2:]:
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        for folder in ticked(cells[0]):
            layout[folder.rstrip("/")] = [t.rstrip("/") for t in ticked(cells[1]) if t.endswith("/")]
    top = {f.split("/")[0] for f in files if "/" in f and not f.startswith((".", "LICENSES/", "scripts/", "docs/"))}
    if sorted(layout) != sorted(top):
        failures.append(f"README's layout table names {sorted(layout)}; the tree's folders are {sorted(top)}")
    parts = sorted({f.split("/")[1] for f in files if f.startswith("framework/") and f.count("/") >= 2})
    if sorted(layout.get("framework", [])) != parts:
        failures.append(f"README's layout table lists framework/ {sorted(layout.get('framework', []))}; "
                        f"it holds {parts}")

    # Every file the page names exists.
    checks += 1
    basenames = {f.split("/")[-1] for f in files} | set(files)
    for name in ticked(page):
        if re.fullmatch(r"[\w/.-]+\.(cpp|h|py|sh|md|png)", name) and name not in basenames:
            failures.append(f"ARCHITECTURE.md names {name}, which is not in the tree")

    for failure in failures:
        print(f"FAIL: {failure}")
    print(f"{checks} claims checked, {len(failures)} findings")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
