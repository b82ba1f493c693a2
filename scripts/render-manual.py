#!/usr/bin/env python3
"""Renders the user manual (Markdown) into one HTML page.

    render-manual.py MANUAL.md OUT.html

Images keep their relative paths (images/...), so the page goes beside a
copy of docs/images. Needs python3-markdown.
"""
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title}</title>
<style>
body {{ font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; line-height: 1.5; }}
img {{ max-width: 100%; border: 1px solid #ccc; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #ccc; padding: 0.2em 0.6em; text-align: left; }}
code {{ background: #f3f3f3; padding: 0 0.2em; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""


def main(source, target):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    title = next((line.lstrip("# ").strip() for line in text.splitlines() if line.startswith("# ")), "Manual")
    body = markdown.markdown(text, extensions=["tables", "toc"])
    with open(target, "w", encoding="utf-8") as f:
        f.write(PAGE.format(title=title, body=body))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: render-manual.py MANUAL.md OUT.html")
    main(sys.argv[1], sys.argv[2])
