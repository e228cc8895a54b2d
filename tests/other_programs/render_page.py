"""Draws the sample statistics page in headless Chromium, with the system's scheme light and
dark, and checks that each picture is readable: not blank, with the background of its scheme,
text that stands out from it, and the charts in their colours.
Usage: render_page.py CHROMIUM SAMPLE_WRITER [PICTURE [WIDTH,HEIGHT]]
PICTURE keeps the screenshot (for the README)."""
import collections
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def png_rows(data):
    """The rows of an 8-bit RGB or RGBA PNG as bytes, and the bytes per pixel."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    if depth != 8 or colour not in (2, 6):
        raise ValueError(f"depth {depth}, colour type {colour}")
    size = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * size
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - size] if i >= size else 0
            up = previous[i]
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                corner = previous[i - size] if i >= size else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    return rows, size


# Chromium's scheme of the system, light or dark, as prefers-color-scheme reports it.
SCHEMES = {"light": ["--blink-settings=preferredColorScheme=1"],
           "dark": ["--force-dark-mode", "--blink-settings=preferredColorScheme=0"]}
WORST = bytes.fromhex("e4572e")  # the bars of each level's worst score


def luminance(pixel):
    return (0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2]) / 255


def screenshot(chromium, page, work, scheme, window):
    picture = work / f"{scheme}.png"
    subprocess.run([chromium, "--headless", "--no-sandbox", "--disable-gpu",
                    "--disable-dev-shm-usage", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--hide-scrollbars", *SCHEMES[scheme],
                    f"--user-data-dir={work / scheme}", f"--screenshot={picture}",
                    f"--window-size={window}", page.as_uri()],
                   check=True, timeout=180, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    return picture


def failures_of(picture, scheme):
    """What makes the picture unreadable in its scheme: a blank page, a background of the other
    scheme, text that does not stand out from it, or charts drawn without their colours."""
    rows, size = png_rows(picture.read_bytes())
    colours = collections.Counter(
        row[i:i + 3] for row in rows[::4] for i in range(0, len(row), size * 4))
    background, count = colours.most_common(1)[0]
    drawn = 1 - count / sum(colours.values())
    print(f"{scheme}: {len(colours)} colours; {drawn:.1%} of the page drawn on; "
          f"background {background.hex()}")
    if len(colours) < 2 or drawn < 0.02:
        return [f"{scheme}: the page is blank"]
    failures = []
    if (luminance(background) > 0.5) != (scheme == "light"):
        failures.append(f"{scheme}: the background is {background.hex()}")
    # The text: the pixels furthest from the background, of which there must be a share.
    far = sum(n for colour, n in colours.items()
              if abs(luminance(colour) - luminance(background)) > 0.6)
    if far < 0.002 * sum(colours.values()):
        failures.append(f"{scheme}: no text stands out from the background")
    if WORST not in colours:
        failures.append(f"{scheme}: the charts lack their colours")
    return failures


def main():
    chromium, writer = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) > 3 else None
    window = sys.argv[4] if len(sys.argv) > 4 else "1000,1600"
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        subprocess.run([writer, str(work / "game")], check=True, timeout=120)
        page = work / "game" / "ScoreStats.html"
        failures = []
        for scheme in SCHEMES:
            picture = screenshot(chromium, page, work, scheme, window)
            failures += failures_of(picture, scheme)
            if keep and scheme == "light":
                shutil.copyfile(picture, keep)
        if failures:
            sys.exit("\n".join(failures))


main()
