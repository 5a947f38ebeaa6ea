"""Writes the page with its one script and its one style sheet inside it:

    inline_page.py PAGE SCRIPT STYLE OUTPUT POLICY

PAGE names them as `<script src="page.js"></script>` and `<link rel="stylesheet"
href="page.css">`; OUTPUT has their text there instead, and the page's security policy allows
just that text by its SHA-256 digest. POLICY gets that policy on one line, for a server to send
as its header. On a slow link the page's own answer is the only one that
can come in the round trip the browser waits for the module's first bytes, so what the first
frame needs beside the module comes with the page, not after the module.
"""
import base64
import hashlib
import re
import sys

SCRIPT = '<script src="page.js"></script>'
STYLE = '<link rel="stylesheet" href="page.css">'
POLICY = re.compile(r'(<meta http-equiv="Content-Security-Policy"\s+content=")([^"]*)(")')


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode() + "'"


def allowing(policy, directive, source):
    """The policy with `source` added to `directive`, which starts from default-src's sources."""
    directives = [part.strip().split() for part in policy.split(";") if part.strip()]
    named = {words[0]: words for words in directives}
    if directive not in named:
        words = [directive, *named.get("default-src", ["default-src"])[1:]]
        directives.append(words)
        named[directive] = words
    named[directive].append(source)
    return "; ".join(" ".join(words) for words in directives)


def inlined(page, script, style):
    """The page with the script and the style inside it, and its policy."""
    found = POLICY.search(page)
    if not found:
        sys.exit("inline_page.py: the page has no security policy")
    policy = allowing(allowing(found[2], "script-src", digest(script)), "style-src", digest(style))
    parts = [(found.start(2), found.end(2), policy)]
    for tag, text, element in [(SCRIPT, script, "script"), (STYLE, style, "style")]:
        if page.count(tag) != 1:
            sys.exit(f"inline_page.py: the page must name '{tag}' once")
        # Text that would end the element early, or start a comment that hides its end.
        if re.search(f"</{element}|<!--", text, re.IGNORECASE):
            sys.exit(f"inline_page.py: '</{element}' or '<!--' in what goes into '{tag}'")
        at = page.index(tag)
        parts.append((at, at + len(tag), f"<{element}>{text}</{element}>"))
    written = ""
    end = 0
    for start, stop, text in sorted(parts):
        written += page[end:start] + text
        end = stop
    return written + page[end:], policy


def read(name):
    with open(name, encoding="utf-8") as file:
        return file.read()


def main(page, script, style, output, policy_file):
    page, policy = inlined(read(page), read(script), read(style))
    with open(output, "w", encoding="utf-8") as written:
        written.write(page)
    with open(policy_file, "w", encoding="utf-8") as written:
        written.write(policy + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: inline_page.py PAGE SCRIPT STYLE OUTPUT POLICY")
    main(*sys.argv[1:])
