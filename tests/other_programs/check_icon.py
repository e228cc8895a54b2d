"""Checks an icon file as Windows reads it: every image that its directory lists lies within the
file where the directory says, and is a PNG or a bitmap of the size the directory gives.

    check_icon.py ICON"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def problems(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count == 0:
        yield "no icon directory"
        return
    for i in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        width, height = width or 256, height or 256
        image = data[offset:offset + size]
        if offset + size > len(data):
            yield f"image {i} ends past the file"
        elif image.startswith(PNG_SIGNATURE):
            png_width, png_height = struct.unpack_from(">II", image, 16)
            if (png_width, png_height) != (width, height):
                yield f"image {i} is a PNG of {png_width}x{png_height}, listed as {width}x{height}"
        else:
            header, bmp_width, bmp_height = struct.unpack_from("<Iii", image, 0)
            if header != 40 or bmp_width != width or bmp_height != 2 * height:
                yield f"image {i}, listed as {width}x{height}, is neither a PNG nor its bitmap"


def main():
    with open(sys.argv[1], "rb") as icon:
        found = list(problems(icon.read()))
    for problem in found:
        print(f"{sys.argv[1]}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
