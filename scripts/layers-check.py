#!/usr/bin/env python3
"""Checks the include graph of src/: no circle between modules and no arrow against the layers.

A module is a header and the source of the same name beside it (shell/sound.h + shell/sound.cpp). The layers,
lowest first, are the folders of src/: platform <- shell <- play <- scenes <- game; a file includes its own
layer and the ones below. The program's entry point (platform/sdl/main.cpp) stands above them all. Prints each
circle, each arrow against the layers and each folder outside them, and fails when there is one; --graph
prints every module's arrows.
"""
import os
import re
import sys

LAYERS = ["platform", "shell", "play", "scenes", "game"]
ENTRY_POINTS = {"platform/sdl/main.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    top = path.split("/", 1)[0]
    return LAYERS.index(top) if top in LAYERS else None


def read_graph(src):
    """Returns {module: set of modules it includes} and {file: [included files]}."""
    files = {}
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.relpath(os.path.join(folder, name), src)
                with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
                    includes = [m.group(1) for m in map(INCLUDE.match, f) if m]
                files[path] = includes  # every include in src/ is written from src/
    modules = {}
    for path, includes in files.items():
        mod = os.path.splitext(path)[0]
        arrows = modules.setdefault(mod, set())
        for inc in includes:
            if inc in files:
                target = os.path.splitext(inc)[0]
                if target != mod:
                    arrows.add(target)
    return modules, files


def circles(graph):
    """Tarjan's strongly connected components with more than one module, iteratively."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = len(index)
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = len(index)
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found)


def upward_arrows(files):
    arrows = []
    for path, includes in sorted(files.items()):
        if path in ENTRY_POINTS:
            continue
        mine = layer_of(path)
        for inc in includes:
            theirs = layer_of(inc)
            if mine is not None and theirs is not None and theirs > mine:
                arrows.append(f"{path} -> {inc}")
    return arrows


def main():
    src = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    modules, files = read_graph(src)
    if "--graph" in sys.argv:
        for mod in sorted(modules):
            print(f"{mod}: {' '.join(sorted(modules[mod]))}")
    found = circles(modules)
    wrong = upward_arrows(files)
    unplaced = sorted({path.split("/", 1)[0] for path in files if layer_of(path) is None})
    for folder in unplaced:
        print(f"src/{folder} is in no layer: add it to LAYERS in {os.path.relpath(__file__)}")
    for component in found:
        print("include circle: " + " ".join(component))
    for arrow in wrong:
        print("arrow against the layers (" + " <- ".join(LAYERS) + "): " + arrow)
    if found or wrong or unplaced:
        sys.exit(1)
    print(f"layers check: {len(modules)} modules of src/, no include circle, no arrow against the layers")


if __name__ == "__main__":
    main()
