#!/usr/bin/env python3
"""Rewrites .skene files in the house style: one line per object without children, children
indented below their parent. Keeps the data exactly; only the layout changes.

    tools/content/format_scene.py assets/Scenes/Location_1.skene [...]
"""
import json
import sys


def compact(value):
    return json.dumps(value, separators=(", ", ": "))


def write_object(obj, indent, out):
    pad = " " * indent
    children = obj.get("children")
    if not children:
        out.append(pad + compact(obj))
        return
    head = {k: v for k, v in obj.items() if k != "children"}
    head_text = compact(head)[:-1]  # drop the closing brace
    out.append(pad + head_text + ', "children": [')
    for i, child in enumerate(children):
        write_object(child, indent + 2, out)
        if i < len(children) - 1:
            out[-1] += ","
    out.append(pad + "] }")


def format_scene(data):
    out = ['{ "objects": [']
    objects = data["objects"]
    for i, obj in enumerate(objects):
        write_object(obj, 2, out)
        if i < len(objects) - 1:
            out[-1] += ","
    out.append("] }")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    for path in sys.argv[1:]:
        with open(path) as f:
            data = json.load(f)
        text = format_scene(data)
        assert json.loads(text) == data
        with open(path, "w") as f:
            f.write(text)
