"""The --html page opened by headless Chromium: it loads without a message
on the console, refers to no other file, and its screenshot shows the bars
of the charts."""
import os
import struct
import subprocess
import sys
import zlib

from report_sample import SAMPLE, run_report, temporary_directory, write_log

BAR = (240, 0, 0)


def png_pixels(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as picture:
        data = picture.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))[2]
                line[x] = (line[x] + near) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, step)])
        previous = line
    return width, height, rows


def main(program, faketime, chromium):
    with temporary_directory() as directory:
        write_log(directory, SAMPLE)
        page = os.path.join(directory, "report.html")
        run_report(program, faketime, ["--html", page], directory)
        with open(page, encoding="utf-8") as text:
            html = text.read()
        assert "<script" not in html and "src=" not in html and "href=" not in html
        assert html.count("<svg ") == 9, html.count("<svg ")

        screenshot = os.path.join(directory, "shot.png")
        command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
                   "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--user-data-dir=" + os.path.join(directory, "profile"),
                   "--enable-logging=stderr", "--v=0", "--hide-scrollbars",
                   "--window-size=1000,2800", "--screenshot=" + screenshot,
                   "file://" + page]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        done = subprocess.run(command, capture_output=True, text=True, timeout=120,
                              stdin=subprocess.DEVNULL, check=False)
        assert done.returncode == 0, done.stderr
        console = [line for line in done.stderr.splitlines() if ":CONSOLE" in line]
        assert not console, console
        width, height, rows = png_pixels(screenshot)

    bar_rows = [y for y in range(height) if BAR in rows[y]]
    assert bar_rows, "no bar in the screenshot"
    # Eight charts one under another: the bars fall into a band each.
    bands = 1 + sum(1 for a, b in zip(bar_rows, bar_rows[1:]) if b - a > 40)
    assert bands >= 7, bands
    print("html: %dx%d screenshot, bars in %d bands" % (width, height, bands))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3])
