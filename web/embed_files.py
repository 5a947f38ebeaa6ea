"""Writes a script that carries files inside it, so that the page's one script brings what its
first frame is drawn with (pictures and faces) and they cost no request of their own on a slow
link:

    embed_files.py OUTPUT FILE...

OUTPUT defines `lapkorEmbeddedFiles`, each FILE's bytes in Base64 under its file name.
"""
import base64
import json
import os
import sys


def main(output, files):
    embedded = {}
    for name in files:
        with open(name, "rb") as file:
            embedded[os.path.basename(name)] = base64.b64encode(file.read()).decode("ascii")
    with open(output, "w", encoding="utf-8") as script:
        script.write("/* exported lapkorEmbeddedFiles */\n")
        script.write(f"const lapkorEmbeddedFiles = {json.dumps(embedded)};\n")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: embed_files.py OUTPUT FILE...")
    main(sys.argv[1], sys.argv[2:])
