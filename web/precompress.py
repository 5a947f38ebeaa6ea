"""Leaves a gzip and a Brotli copy beside a file, for servers that send precompressed files:

    precompress.py FILE

FILE.gz (gzip at its best, with no time stamp, so that a build gives the same bytes) and FILE.br
(Brotli at its best). The page never needs them: a server without them sends FILE itself.
"""
import gzip
import sys

import brotli


def main(name):
    with open(name, "rb") as source:
        data = source.read()
    with open(name + ".gz", "wb") as copy:
        copy.write(gzip.compress(data, compresslevel=9, mtime=0))
    with open(name + ".br", "wb") as copy:
        copy.write(brotli.compress(data, quality=11))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: precompress.py FILE")
    main(sys.argv[1])
