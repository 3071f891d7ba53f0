#!/usr/bin/env python3
"""Fails when a source file uses a header or a type of an area it may not use.

Areas are folders; each may include its own headers and those of the areas listed for it. The
dependencies run one way: common/core -> common/gui -> mapengine -> forms -> the program areas ->
each program's shell -> the program. Tests may include what the area they test may include, plus the
test helpers. A forward declaration counts like an include: declaring a class or struct that only a
higher area defines is an arrow up. common/core stays below the widgets: its sources include no header
of Qt's widget and drawing modules and its CMakeLists.txt links none of them (with --qt-headers DIR,
Qt's include folder, every header of those modules is known by name; without it only the module
prefixes such as <QtGui/...> are). Inside veltrane/registration the shared parts lie below the screens:
the case kits (caselogic/ and casescreen/) and the licence and finder dialogs include no screen's folder,
nor declare a type that only a screen defines, and the value kit (caselogic/) lies below the case-screen
kit. The value kit takes no widget: neither its headers and sources nor a project header they include,
however deep, includes a header of those modules, and none of them outside common/core (whose message
interface names its parent window only by pointer) declares one of their classes. The map library's
stores (the engine's folders mapengine/<kind>store) include none another, and of the other sources only
the kinds of store (mapengine/LibraryStores.cpp) and the connection settings window include a store's
header. Prints every offence as file:line and exits 1 when there is one.
"""
import os
import re
import sys

# Area -> areas it may include besides itself. Order matters: the longest matching prefix wins.
ALLOWED = {
    "common/core": [],
    "common/gui": ["common/core"],
    "mapengine": ["common/core"],
    "mapcanvas": ["common/core", "mapengine"],
    "forms": ["common/core", "common/gui", "mapengine"],
    "veltrane/coords": ["common/core", "common/gui", "mapengine", "forms"],
    "veltrane/session": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords"],
    "veltrane/exchange": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session"],
    "veltrane/gisexport": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                           "veltrane/printing", "veltrane/registration", "veltrane/exchange", "veltrane/query",
                           "veltrane/serverlink"],
    "veltrane/serverlink": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session"],
    "veltrane/printing": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords",
                          "veltrane/session"],
    "veltrane/spatial": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                         "veltrane/printing"],
    "veltrane/map": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords", "veltrane/session",
                     "veltrane/exchange", "veltrane/spatial"],
    "veltrane/mapprint": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords",
                          "veltrane/session", "veltrane/printing", "veltrane/map", "veltrane/spatial"],
    "veltrane/documents": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords",
                           "veltrane/session", "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/spatial"],
    "veltrane/registration": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords",
                              "veltrane/session", "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/documents", "veltrane/spatial"],
    "veltrane/statistics": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session"],
    "veltrane/fees": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                      "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/documents", "veltrane/spatial",
                      "veltrane/registration", "veltrane/statistics"],
    "veltrane/query": ["common/core", "common/gui", "mapengine", "forms", "veltrane/coords", "veltrane/session",
                       "veltrane/printing", "veltrane/registration", "veltrane/exchange"],
    "veltrane/shell": ["common/core", "common/gui", "mapengine", "mapcanvas", "forms", "veltrane/coords", "veltrane/session",
                       "veltrane/printing", "veltrane/map", "veltrane/mapprint", "veltrane/documents", "veltrane/registration",
                       "veltrane/spatial", "veltrane/exchange", "veltrane/gisexport", "veltrane/serverlink", "veltrane/query", "veltrane/fees",
                       "veltrane/statistics"],
    "veltrane/main.cpp": ["common", "mapengine", "mapcanvas", "forms", "veltrane"],
    "veridane/shell": ["common/core", "common/gui", "mapengine", "forms"],
    "veridane/checks": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell"],
    "veridane/editing": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks"],
    "veridane/report": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell"],
    "veridane/history": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks"],
    "veridane/lists": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks"],
    "veridane/program": ["common/core", "common/gui", "mapengine", "forms", "veridane/shell", "veridane/checks",
                         "veridane/editing", "veridane/report", "veridane/history", "veridane/lists"],
    "veridane/main.cpp": ["common", "mapengine", "forms", "veridane"],
    "relmor": ["common/core", "common/gui", "mapengine"],
}
# The folders of veltrane/registration below its screens -> the others of them each may use besides itself.
# The screens (register/, newreg/, update/, extent/, cession/, finish/, prearea/, pertect/) and the area's
# own top files may use every folder.
REGISTRATION = "veltrane/registration"
REGISTRATION_BELOW_SCREENS = {
    "licence": [],
    "finder": [],
    "caselogic": ["licence", "finder"],
    "casescreen": ["caselogic", "licence", "finder"],
}
# The value kit: what a completion or a check may call without a form. Its headers and sources take no widget.
VALUE_KIT = REGISTRATION + "/caselogic"
SOURCE_ROOTS = ["common", "mapengine", "mapcanvas", "forms", "veltrane", "veridane", "relmor"]
# The stores of the map library, each behind the engine's one store interface in a folder of the
# engine's named "<kind>store" (found in the tree checked): none includes another.
MAP_ENGINE = "mapengine"
# The only sources outside the stores that include a store's header: the kinds of store, where a
# library's store is chosen, and the connection settings window, where a clerk chooses a file or the
# server.
STORE_NAMERS = ["mapengine/LibraryStores.cpp", "forms/shell/SetODBC.cpp"]
# The area without widgets, and the Qt modules it may neither include nor link.
NO_WIDGETS_AREA = "common/core"
WIDGET_MODULES = ["QtGui", "QtWidgets", "QtPrintSupport", "QtOpenGL", "QtOpenGLWidgets"]
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>')
WIDGET_LINK = re.compile(r'Qt6?::(' + "|".join(m[2:] for m in WIDGET_MODULES) + r')\b')
TEST_SUPPORT = ["tests/support", "support/"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
NAMESPACE = re.compile(r'^\s*namespace\s+([A-Za-z_][\w:]*)\s*\{')
TYPE_DEFINITION = re.compile(r'^\s*(?:class|struct)\s+(?:\w+_EXPORT\s+)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^:;]|\{|$)')
FORWARD_DECLARATION = re.compile(r'^\s*(?:class|struct)\s+([A-Za-z_]\w*)\s*;')


def area_of(path, areas):
    best = None
    for area in areas:
        if path == area or path.startswith(area + "/"):
            if best is None or len(area) > len(best):
                best = area
    return best


def allowed(area, include):
    if include.startswith(area + "/") or include == area:
        return True
    return any(include == a or include.startswith(a + "/") for a in ALLOWED[area])


def registration_part(path):
    """The folder of veltrane/registration that path lies in ("" for the area's top files); None outside."""
    if not path.startswith(REGISTRATION + "/"):
        return None
    rest = path[len(REGISTRATION) + 1:]
    return rest.split("/", 1)[0] if "/" in rest else ""


def part_allowed(part, other):
    """Whether a file in the registration folder part may use one in the folder other."""
    if part not in REGISTRATION_BELOW_SCREENS or other == part:
        return True
    return other in REGISTRATION_BELOW_SCREENS[part]


def scoped_types(path, pattern):
    """(qualified name, line number) of every match of pattern, qualified by the namespaces around it.

    Namespaces are followed by their braces; a type nested in a class is not looked for (the patterns
    only match at the start of a line, which nested members rarely are, and never forward ones)."""
    found = []
    stack = []  # (namespace, brace depth at which it closes)
    depth = 0
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            code = line.split("//", 1)[0]
            opened = NAMESPACE.match(code)
            match = pattern.match(code)
            if match and depth == (stack[-1][1] if stack else 0):
                found.append(("::".join([n for n, _ in stack] + [match.group(1)]), number))
            for ch in code:
                if ch == "{":
                    depth += 1
                    if opened:
                        stack.append((opened.group(1), depth))
                        opened = None
                elif ch == "}":
                    if stack and stack[-1][1] == depth:
                        stack.pop()
                    depth -= 1
    return found


def source_files(root, tops):
    for top in tops:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def defining_areas(root):
    """Qualified type name -> the areas whose headers define it, and the registration folders among them."""
    areas = {}
    parts = {}
    for rel in source_files(root, SOURCE_ROOTS):
        if rel.endswith(".h"):
            for name, _ in scoped_types(os.path.join(root, rel), TYPE_DEFINITION):
                areas.setdefault(name, set()).add(area_of(rel, ALLOWED))
                if registration_part(rel) is not None:
                    parts.setdefault(name, set()).add(registration_part(rel))
    return areas, parts


def check_declarations(root, rel, area, defined, problems):
    areas, parts = defined
    part = registration_part(rel)
    for name, number in scoped_types(os.path.join(root, rel), FORWARD_DECLARATION):
        owners = areas.get(name)
        if owners and not any(owner is None or allowed(area, owner) for owner in owners):
            problems.append(f"{rel}:{number}: area {area} may not declare {name} of {', '.join(sorted(owners))}")
        folders = parts.get(name)
        if part is not None and folders and not any(part_allowed(part, folder) for folder in folders):
            problems.append(f"{rel}:{number}: {REGISTRATION}/{part} may not declare {name} of "
                            f"{', '.join(REGISTRATION + '/' + folder for folder in sorted(folders))}")


def check_file(root, rel, area, problems):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            include = match.group(1)
            if "/" not in include or include.startswith(tuple(TEST_SUPPORT)) or include.startswith("tests/"):
                continue
            if area_of(include, SOURCE_ROOTS) is None:
                continue  # a generated or external header
            if not allowed(area, include):
                problems.append(f"{rel}:{number}: area {area} may not include {include}")
            part = registration_part(rel)
            if part is not None and registration_part(include) is not None and not part_allowed(
                    part, registration_part(include)):
                problems.append(f"{rel}:{number}: {REGISTRATION}/{part} may not include {include}")


def widget_headers(qt_headers):
    """Header name -> Qt module, for every header of the widget and drawing modules under Qt's include
    folder (none without one)."""
    names = {}
    for module in WIDGET_MODULES if qt_headers else []:
        folder = os.path.join(qt_headers, module)
        if os.path.isdir(folder):
            for name in os.listdir(folder):
                if os.path.isfile(os.path.join(folder, name)):
                    names[name] = module
    return names


def widget_module_of(include, headers):
    module = include.split("/", 1)[0]
    if module in WIDGET_MODULES:
        return module
    return headers.get(include) if "/" not in include else None


def check_no_widgets(root, headers, problems):
    """common/core includes and links nothing of the widget and drawing modules."""
    for rel in source_files(root, [NO_WIDGETS_AREA]):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = SYSTEM_INCLUDE.match(line)
                module = match and widget_module_of(match.group(1), headers)
                if module:
                    problems.append(
                        f"{rel}:{number}: area {NO_WIDGETS_AREA} may not include <{match.group(1)}> of {module}")
    cmake = os.path.join(NO_WIDGETS_AREA, "CMakeLists.txt")
    if os.path.isfile(os.path.join(root, cmake)):
        with open(os.path.join(root, cmake), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                for match in WIDGET_LINK.finditer(line.split("#", 1)[0]):
                    problems.append(f"{cmake}:{number}: area {NO_WIDGETS_AREA} may not link {match.group(0)}")


def widget_in_header(root, rel, headers, seen):
    """(line, what) of the first widget the header or source rel brings in, through project headers
    however deep (a header of a widget module included, or outside common/core one of their classes
    declared); None when it brings in none. seen holds the files already walked."""
    if rel in seen:
        return None
    seen.add(rel)
    declarations_count = not rel.startswith(NO_WIDGETS_AREA + "/")
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            declared = FORWARD_DECLARATION.match(line.split("//", 1)[0])
            if declarations_count and declared and declared.group(1) in headers:
                return number, f"{declared.group(1)} of {headers[declared.group(1)]}"
            system = SYSTEM_INCLUDE.match(line)
            module = system and widget_module_of(system.group(1), headers)
            if module:
                return number, f"<{system.group(1)}> of {module}"
            project = INCLUDE.match(line)
            if project and os.path.isfile(os.path.join(root, project.group(1))):
                deeper = widget_in_header(root, project.group(1), headers, seen)
                if deeper:
                    return number, f"{project.group(1)} -> {deeper[1]}"
    return None


def map_stores(root):
    """The store folders of the map library in the tree: mapengine/<kind>store."""
    engine = os.path.join(root, MAP_ENGINE)
    if not os.path.isdir(engine):
        return []
    return sorted(f"{MAP_ENGINE}/{name}" for name in os.listdir(engine)
                  if name.endswith("store") and os.path.isdir(os.path.join(engine, name)))


def check_stores(root, problems):
    """A store of the map library includes no other store's folder, and of the other sources only the
    kinds of store and the settings window include one."""
    stores = map_stores(root)
    for rel in source_files(root, SOURCE_ROOTS):
        own = area_of(rel, stores)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                other = match and area_of(match.group(1), stores)
                if not other or other == own:
                    continue
                if own:
                    problems.append(f"{rel}:{number}: the store {own} may not include {match.group(1)}")
                elif rel not in STORE_NAMERS:
                    problems.append(f"{rel}:{number}: only the kinds of store may include {match.group(1)}")


def check_value_kit(root, headers, problems):
    """The value kit's headers and sources take no widget, not even through the headers they include."""
    for rel in sorted(source_files(root, [VALUE_KIT])):
        found = widget_in_header(root, rel, headers, set())
        if found:
            problems.append(f"{rel}:{found[0]}: the value kit {VALUE_KIT} may not take a widget: {found[1]}")


def arguments(argv):
    """(tree to check, Qt's include folder or None) from [ROOT] [--qt-headers DIR]."""
    root = None
    qt_headers = None
    rest = list(argv)
    while rest:
        word = rest.pop(0)
        if word == "--qt-headers" and rest:
            qt_headers = rest.pop(0)
        else:
            root = word
    return os.path.abspath(root or os.path.join(os.path.dirname(__file__), "..")), qt_headers


def main():
    # The tree to check: the repository, or the folder given (the check's own test fixtures).
    root, qt_headers = arguments(sys.argv[1:])
    problems = []
    defined = defining_areas(root)
    for rel in source_files(root, SOURCE_ROOTS + ["tests"]):
        tested = rel[len("tests/"):] if rel.startswith("tests/") else rel
        area = area_of(tested, ALLOWED)
        if area is None:
            continue
        check_file(root, rel, area, problems)
        check_declarations(root, rel, area, defined, problems)
    headers = widget_headers(qt_headers)
    check_no_widgets(root, headers, problems)
    check_value_kit(root, headers, problems)
    check_stores(root, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or declaration(s) against the direction of the areas", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
