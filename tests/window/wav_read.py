# Reads the 16-bit samples of a WAV recording (the wave-file speakers' output): the sound
# window tests share it.
import struct


def samples(path):
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
    pos = 12
    while pos + 8 <= len(data):
        kind, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if kind == b"data":
            body = data[pos + 8:pos + 8 + min(size, len(data) - pos - 8)]
            return struct.unpack("<%dh" % (len(body) // 2), body[:len(body) // 2 * 2])
        pos += 8 + size + (size & 1)
    return None
