#!/usr/bin/env python3
"""Writes Bullet's collision sources (BulletCollision and LinearMath) as plain text files from the
source pages of Bullet's API documentation (Debian's libbullet-doc), for the web build, which can
link no prebuilt Bullet. The pages hold every line of code with its line number; the documentation
tool leaves out some comment lines, which come back as empty lines so line numbers stay.

To show that what comes out is Bullet's own code, every header that is both in the pages and in
the installed libbullet-dev headers must be the same once comments are stripped (by the C
preprocessor). The sources are then compiled with the installed headers, linked in beside them.

    bullet_sources.py DOCS_HTML_DIR INSTALLED_HEADERS_DIR OUTPUT_DIR
"""

import html
import pathlib
import re
import subprocess
import sys

LINE = re.compile(r'<div class="line">(.*?)</div>\s*$')
LINENO = re.compile(r'<span class="lineno">(?:<a [^>]*>)?\s*(\d+)(?:</a>)?</span>')
NAV = re.compile(r'<li class="navelem"><a class="el" href="[^"]*">([^<]*)</a>')
TITLE = re.compile(r'<div class="title">([^<]*)</div>')
TAG = re.compile(r"<[^>]+>")
KEPT_LIBRARIES = ("BulletCollision", "LinearMath")


def page_to_text(page_text):
    """The file's folder (under src/) and its text, or None for a page that is no source file."""
    nav = NAV.findall(page_text)
    title = TITLE.search(page_text)
    if not nav or nav[0] != "src" or title is None:
        return None
    lines = {}
    for raw in page_text.splitlines():
        match = LINE.search(raw)
        if not match:
            continue
        body = match.group(1)
        number = LINENO.search(body)
        if not number:
            continue
        body = body[number.end():]
        lines[int(number.group(1))] = html.unescape(TAG.sub("", body)).rstrip()
    if not lines:
        return None
    text = "\n".join(lines.get(n, "") for n in range(1, max(lines) + 1)) + "\n"
    return pathlib.Path(*nav[1:]) / title.group(1).strip(), text


def without_comments(path, text):
    # The preprocessor strips comments; -dD keeps the macros, -P the line markers out.
    result = subprocess.run(["cpp", "-fpreprocessed", "-dD", "-E", "-P", "-x", "c++", "-"], input=text,
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"bullet_sources: cannot strip the comments of {path}: {result.stderr}")
    # The documentation turns tabs into spaces: compare with runs of blanks as one space.
    return "\n".join(" ".join(line.split()) for line in result.stdout.splitlines() if line.strip())


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    docs, headers, out = (pathlib.Path(a) for a in sys.argv[1:])
    written = compared = 0
    for page in sorted(docs.glob("*_source.html")):
        found = page_to_text(page.read_text(encoding="utf-8", errors="replace"))
        if found is None or found[0].parts[0] not in KEPT_LIBRARIES:
            continue
        relative, text = found
        if relative.suffix == ".h":
            installed = headers / relative
            if installed.exists():
                if without_comments(relative, text) != without_comments(relative, installed.read_text(encoding="latin-1")):
                    sys.exit(f"bullet_sources: {relative} from the documentation differs from {installed}")
                compared += 1
            continue
        if relative.suffix != ".cpp":
            continue
        target = out / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or target.read_text() != text:
            target.write_text(text)
        written += 1
    # Bullet's sources include their headers from their own folder: the installed headers go
    # beside them, as links.
    for library in KEPT_LIBRARIES:
        for header in (headers / library).rglob("*.h"):
            link = out / header.relative_to(headers)
            link.parent.mkdir(parents=True, exist_ok=True)
            if not link.is_symlink():
                link.symlink_to(header)
    if written == 0 or compared == 0:
        sys.exit(f"bullet_sources: no Bullet sources found in {docs} (is libbullet-doc installed?)")
    print(f"bullet_sources: {written} sources written, {compared} headers the same as {headers}")


if __name__ == "__main__":
    main()
