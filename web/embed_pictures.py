"""Writes a script that carries pictures inside it, so that the page's one script brings the
pictures of its first frame and they cost no request of their own on a slow link:

    embed_pictures.py OUTPUT FILE...

OUTPUT defines `lapkorEmbeddedPictures`, each FILE's bytes in Base64 under its file name.
"""
import base64
import json
import os
import sys


def main(output, files):
    pictures = {}
    for name in files:
        with open(name, "rb") as picture:
            pictures[os.path.basename(name)] = base64.b64encode(picture.read()).decode("ascii")
    with open(output, "w", encoding="utf-8") as script:
        script.write("/* exported lapkorEmbeddedPictures */\n")
        script.write(f"const lapkorEmbeddedPictures = {json.dumps(pictures)};\n")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: embed_pictures.py OUTPUT FILE...")
    main(sys.argv[1], sys.argv[2:])
