"""The game's hs.dat as the scripts that stand in for the game write it: five slots of 220 bytes,
each with its rank, the player's name, the house, the mission level and the score."""
import struct

SLOT_SIZE = 220
RANK, NAME, HOUSE, LEVEL, SCORE = 4, 8, 208, 212, 216
ERASE_MARK_AT = 4 * SLOT_SIZE + HOUSE  # where an erased fifth slot has its mark, house 3


def slot(score, level, house, rank, name):
    """One slot's bytes."""
    data = bytearray(SLOT_SIZE)
    data[RANK] = rank
    data[NAME:NAME + len(name)] = name.encode("ascii")
    data[HOUSE] = house
    data[LEVEL] = level
    data[SCORE:SCORE + 2] = struct.pack("<h", score)
    return bytes(data)


def file_bytes(path):
    """The file's bytes; none while it cannot be read, as while a save replaces it."""
    try:
        with open(path, "rb") as file:
            return file.read()
    except OSError:
        return b""


def fifth_slot_erased(path):
    """The hs.dat at `path` has its fifth slot erased: the mark is in its house."""
    return file_bytes(path)[ERASE_MARK_AT:ERASE_MARK_AT + 1] == b"\x03"
