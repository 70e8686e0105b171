#!/usr/bin/env bash
# Regenerates the application icons from icon.svg (needs ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
render() { convert -background none -density 384 icon.svg -resize "$1x$1" "PNG32:$2"; }
render 32 32x32.png
render 128 128x128.png
render 256 128x128@2x.png
render 16 16.tmp.png
render 48 48.tmp.png
convert 16.tmp.png 32x32.png 48.tmp.png 128x128@2x.png icon.ico
rm -f 16.tmp.png 48.tmp.png
# ICNS: "icns", total length, then PNG entries (ic07 128 px, ic08 256 px), lengths big-endian.
python3 - <<'PY'
import struct
entries = [(b"ic07", open("128x128.png", "rb").read()), (b"ic08", open("128x128@2x.png", "rb").read())]
body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in entries)
open("icon.icns", "wb").write(b"icns" + struct.pack(">I", len(body) + 8) + body)
PY
