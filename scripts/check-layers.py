#!/usr/bin/env python3
"""Layering check: every project include runs down, never up or sideways.

Rules, over every .h/.cpp/.inc/.def file of the tree:
  1. A file of a library includes headers of its own library and of the
     libraries that library links (LIBRARIES below), nothing else.
     A library's tests may also include what TEST_LINKS adds for them.
  2. Inside a library whose folder order is given, a file includes only
     headers of its own folder or of folders listed before it. Files at the
     top of the library folder and its tests/ sit above every folder.
     The few pairs that truly need each other are listed in CYCLES (and named
     in the library's docs page).
  3. A header in an internal/ folder is included only from the folder that
     holds that internal/ folder (or its subfolders).
  4. Every folder of an ordered library is in its order (a new folder is
     placed in a layer on purpose).
A forwarding header (one that only includes another project header) is read
as the header it forwards to.

Run by hand from anywhere: scripts/check-layers.py  (exit 1 on a violation).
To add a library: one row in LIBRARIES (folder, target, linked targets,
folder order or None while the library is one flat layer).
"""
import os
import re
import sys

# folder: (target, linked project targets, folder layers lowest first or None)
LIBRARIES = {
    # The platform layer: logging and files at the bottom, the loader of
    # optional system libraries over the log, then text and images, the drawing surfaces over them, the documents drawn on those,
    # the network seams, the worker threads, and the headless window layer
    # on top.
    "platform": ("Quorvel_Platform", [],
                 ["log", "loader", "random", "cpu", "fft", "serial", "audio", "usb", "files", "plist", "text", "images", "graphics",
                  "pdf", "svg", "net", "web", "dispatch", "ui"]),
    "foundation": ("Quorvel_KOF", [],
                   ["base", "core", "collections", "streams", "text",
                    "threads", "files", "tables"]),
    "arrays": ("Quorvel_KOG", ["Quorvel_KOF"],
               ["core", "families", "text", "geometry"]),
    "script": ("Quorvel_KOM", ["Quorvel_KOF"], ["core", "parser", "session", "tools"]),
    # The toolkit links the scripting language for the graphics' programs
    # and the animation layer's view programs (it links only the foundation).
    "toolkit": ("Quorvel_KOT", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_Platform", "QuorvelCode"],
                ["coding", "kit", "model", "documents", "online"]),
    "engine": ("Quorvel_HK", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_KOT",
                              "Quorvel_Platform"], ["render", "pagewriter", "parts", "kinds", "canvas", "tables", "export", "axes", "graphs", "charts", "controls", "documents", "public", "panels", "acquisition"]),
    # The packet layer and query builders use no project library; the client
    # state and client view are classes of the object model (foundation)
    # and time, draw and open files through the platform layer.
    "net/client": ("QuorvelCode", ["Quorvel_KOF", "Quorvel_Platform"], ["internal"]),
    # The data sets' text and archive helpers, the view-controller bases
    # of the task windows (over the toolkit), the data sets (with the
    # archived project reference they take their folder from), the table
    # sources and attribute qualifiers over the engine's tables, the project,
    # the graph view controllers (over the page-view server core's chart
    # parser), and on top the tasks windows and their tools.
    "tasks": ("Quorvel_Chart_Tasks", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_KOT", "Quorvel_HK",
                                      "Quorvel_NEV", "QuorvelCode", "Quorvel_DRU", "Quorvel_Platform"],
              ["internal", "controllers", "data", "preferences", "tables", "project", "graphs",
               "salutation", "panes", "chart", "windows"]),
    # The server application object goes over the platform's headless
    # event queue and run loop.
    "net/server": ("Quorvel_NEV", ["Quorvel_KOF", "QuorvelCode", "Quorvel_Platform"], ["internal"]),
    # The page-view server core: requests and makers over the socket server
    # and the engine, the perspective graphs and live acquisition.
    "pageview": ("Quorvel_DRU", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_KOT", "Quorvel_HK",
                                 "Quorvel_RP", "Quorvel_NEV", "QuorvelCode", "Quorvel_Platform"],
                 ["core", "cache", "admin", "books", "charts", "server", "statistics", "preferences", "accounts", "web"]),
    # The depth-graph library: the perspective mapping (`mapping`), then
    # the projecting drawing and hit-test contexts (`contexts`) over the
    # engine. Below it the stand-in of the outside base library.
    "depthgraphs": ("Quorvel_RP", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOT", "Quorvel_HK", "Quorvel_Platform"],
                    ["mapping", "contexts", "graph"]),
    # Live acquisition's settings and devices over the engine: the archived
    # setting records first, then the device model, then the strip charts.
    "daq": ("Quorvel_DAQ", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOT", "Quorvel_HK", "Quorvel_RP", "Quorvel_NEV",
                            "QuorvelCode", "Quorvel_Platform"],
            ["records", "devices", "strip", "command"]),
    # The acquisition inspectors over both the acquisition library and the
    # inspector framework (neither links the other): the numeric checks
    # they share first.
    "daq_editors": ("Quorvel_ACQR", ["Quorvel_DAQ", "Quorvel_HKE", "Quorvel_HK", "Quorvel_RP", "Quorvel_NEV",
                                     "QuorvelCode", "Quorvel_KOT", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_KOF",
                                     "Quorvel_Platform"],
                    ["checks", "inspectors"]),
    # The perspective graph inspectors over both the perspective graphs and
    # the inspector framework (neither links the other): the 3-D point
    # table source, then the statistics sub-inspector.
    "depthgraph_editors": ("Quorvel_RPE", ["Quorvel_HKE", "Quorvel_RP", "Quorvel_HK", "Quorvel_KOT", "Quorvel_KOG",
                                           "Quorvel_KOM", "Quorvel_KOF", "Quorvel_Platform"],
                           ["tables", "statistics", "graph", "datagraphics", "arrangers", "templates"]),
    # The preview generator over the engine and the acquisition library's
    # user facility.
    "preview": ("QuorvelQuickLook", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOT", "Quorvel_HK", "Quorvel_RP",
                                     "Quorvel_NEV", "QuorvelCode", "Quorvel_DAQ", "Quorvel_Platform"],
                ["quicklook", "plugins", "thumbnailer"]),
    "outside": ("Quorvel_LUB", [], None),
    # The editor library: the inspector framework over the engine (the
    # inspectors of the later parts join as folders above it).
    "editors": ("Quorvel_HKE", ["Quorvel_HK", "Quorvel_KOT", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_KOF",
                                "Quorvel_Platform"], ["framework", "data", "graphs", "shapes", "datagraphics", "online", "view"]),
    # The application framework over every library: its server start runs
    # each library's start-up, and the program links them all.
    "app": ("Quorvel_Zentrac", ["Quorvel_KOF", "Quorvel_KOG", "Quorvel_KOM", "Quorvel_KOT",
                                "Quorvel_HK", "Quorvel_NEV", "QuorvelCode", "Quorvel_DRU",
                                "Quorvel_RP", "Quorvel_Chart_Tasks", "Quorvel_LUB", "Quorvel_HKE", "Quorvel_RPE",
                                "Quorvel_ACQR", "Quorvel_DAQ", "Quorvel_Platform"],
            ["internal"]),
    # Programs beside the libraries: each links what its CMakeLists names,
    # so together they may reach every library (CMake checks each program).
    "bench": ("Quorvel_bench", None, None),
    "fuzz": ("fuzzers", None, None),
}

# The programs beside the libraries reach every library's headers.
for _folder in ("bench", "fuzz"):
    _target, _, _order = LIBRARIES[_folder]
    LIBRARIES[_folder] = (_target, [t for t, links, _ in LIBRARIES.values() if links is not None], _order)

# Extra libraries a library's test program links (its tests/CMakeLists.txt).
TEST_LINKS = {
    "toolkit": ["Quorvel_KOG"],
    # Scripts send to the data sets by name in the selector-table tests.
    "tasks": ["Quorvel_KOM"],
    # The tests' shared temporary-folder fixture (foundation's test support).
    "platform": ["Quorvel_KOF"],
}

# (library, including file's folder, included header's folder, why):
# pairs allowed to include upwards. Keep this list short; each is named in
# the library's docs page.
CYCLES = [
    ("foundation", "core", "collections",
     "the console, the abstract stream and the name interning format into "
     "and read KOF_String (kof_console.cpp, kof_stream.cpp, kof_names.cpp)"),
]

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc", ".def")
SKIP_DIRS = {".git", ".ci", "docs", "scripts"}
INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def library_of(path):
    """Longest library folder that holds path, or None."""
    best = None
    for folder in LIBRARIES:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def folder_in(lib, path):
    """The folder of path inside lib ("" for files at the top, "tests")."""
    rest = path[len(lib) + 1:]
    parts = rest.split("/")
    return parts[0] if len(parts) > 1 else ""


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def project_includes(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        text = strip_comments(f.read())
    return [(m.group(1), text.count("\n", 0, m.start()) + 1)
            for m in INCLUDE_RE.finditer(text)]


def forwarded(root, header, seen=()):
    """The header a forwarding header stands for (itself otherwise)."""
    full = os.path.join(root, header)
    if not os.path.isfile(full) or header in seen:
        return header
    with open(full, encoding="utf-8", errors="replace") as f:
        text = strip_comments(f.read())
    body = [l.strip() for l in text.splitlines()
            if l.strip() and l.strip() != "#pragma once"]
    incs = INCLUDE_RE.findall(text)
    if len(body) == 1 and len(incs) == 1:
        return forwarded(root, incs[0], seen + (header,))
    return header


def check(root):
    target_of = {lib: row[0] for lib, row in LIBRARIES.items()}
    problems = []
    for dirpath, dirnames, filenames in os.walk(root):
        reldir = os.path.relpath(dirpath, root)
        top = reldir.split(os.sep)[0]
        if top in SKIP_DIRS or top.startswith("build") or "corpus" in reldir.split(os.sep):
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            rel = os.path.normpath(os.path.join(reldir, name)).replace(os.sep, "/")
            lib = library_of(rel)
            if lib is None:
                continue
            _, links, order = LIBRARIES[lib]
            folder = folder_in(lib, rel)
            allowed = {target_of[lib]} | set(links)
            if folder == "tests":
                allowed |= set(TEST_LINKS.get(lib, []))
            if order is not None and folder not in ("", "tests") and folder not in order:
                problems.append(f"{rel}: folder '{folder}' of {lib}/ has no place "
                                "in its layer order (scripts/check-layers.py)")
            for inc, line in project_includes(root, rel):
                target = forwarded(root, inc)
                inc_lib = library_of(target)
                if inc_lib is None:
                    continue  # a system or third-party header
                where = f"{rel}:{line}: includes \"{inc}\""
                if target_of[inc_lib] not in allowed:
                    problems.append(f"{where}, but {target_of[lib]} does not link "
                                    f"{target_of[inc_lib]}")
                    continue
                if "/internal/" in target:
                    owner = target.split("/internal/")[0]
                    if not rel.startswith(owner + "/"):
                        problems.append(f"{where}, an internal header of {owner}/")
                if inc_lib != lib or order is None:
                    continue
                inc_folder = folder_in(lib, target)
                if folder in ("", "tests") or inc_folder == folder:
                    continue
                if inc_folder in ("", "tests"):
                    problems.append(f"{where}, above every folder of {lib}/")
                    continue
                if inc_folder not in order or folder not in order:
                    continue  # reported above as a folder without a place
                if order.index(inc_folder) > order.index(folder):
                    if any(c[0] == lib and c[1] == folder and c[2] == inc_folder
                           for c in CYCLES):
                        continue
                    problems.append(f"{where}: {lib}/{folder}/ sits below "
                                    f"{lib}/{inc_folder}/ (an include that runs up)")
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1
                           else os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the layers",
              file=sys.stderr)
        return 1
    print("check-layers: every include runs down its layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
