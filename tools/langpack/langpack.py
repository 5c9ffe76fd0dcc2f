#!/usr/bin/env python3
"""Reads and writes language packs ("*.zozLang") without the library.

A pack is a chunk file: an 8-byte file id ("URESFILE"), the root data length
(signed 64-bit) and the root data, a sequence of chunks. A chunk is a 4-byte id
(its characters in reading order), a data length (signed 64-bit) and the data.
All integers are little-endian; there is no padding.

Chunks of a pack:
  "lang"  language id text, language name, sub-language name
  "apid"  application id, application version
  "cmnt"  comment
  "RSID"  resource id (inside a resource chunk)
  "STMP"  resource chunk: sub-chunks ("RSID", "lang", then "data")
  "data"  string map: entry count (u32), then per entry the flags (u32) and the
          strings id, text, default text, comment

A string is a unit count (u32, the terminating zero unit included; 0 for an
absent string) followed by that many 16-bit units.

Commands:
  langpack.py dump PACK          print the pack in the text form below
  langpack.py build JSON PACK    write the pack that a JSON description gives
  langpack.py copy PACK OUT      read a pack and write it again

Text form (one line per item, two blanks of indent per nesting level):
  id URESFILE
  lang "de-at" "Deutsch" null
  STMP {
    data 2
    entry 1 "id" "text" null ""
  }
Strings are quoted; '"' and '\\' are escaped with '\\', every character outside
the printable ASCII range is written as \\uXXXX (upper-case hex); null is an
absent string. Unknown chunks show as "<id> raw <hex>".

JSON description: {"file_id": "URESFILE", "chunks": [CHUNK, ...]} where a CHUNK
is {"id": "lang", "strings": [...]} for the string chunks, {"id": "STMP",
"chunks": [...]} for a resource, {"id": "data", "entries": [{"flags": 0,
"id": "...", "text": "...", "default": null, "comment": null}, ...]} for a string
map, or {"id": "xxxx", "raw": "hex"}.
"""

import json
import struct
import sys

STRING_CHUNKS = {"lang": 3, "apid": 2, "cmnt": 1, "RSID": 1}
CONTAINER_CHUNKS = {"STMP"}
MAP_CHUNK = "data"


class CorruptPack(Exception):
    pass


class Reader:
    def __init__(self, data, start, end):
        self.data = data
        self.pos = start
        self.end = end

    def left(self):
        return self.end - self.pos

    def take(self, count, what):
        if count < 0 or count > self.left():
            raise CorruptPack("%s needs %d bytes, %d left at offset %d" % (what, count, self.left(), self.pos))
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def u32(self, what):
        return struct.unpack("<I", self.take(4, what))[0]

    def i64(self, what):
        return struct.unpack("<q", self.take(8, what))[0]

    def string(self):
        count = self.u32("unit count")
        if count == 0:
            return None
        units = struct.unpack("<%dH" % count, self.take(2 * count, "string units"))
        # The last unit ends the text, whatever it holds.
        return "".join(chr(u) for u in units[:-1])


def read_chunks(data, start, end):
    chunks = []
    reader = Reader(data, start, end)
    # Fewer than 12 bytes at the end are no chunk.
    while reader.left() >= 12:
        raw_id = reader.take(4, "chunk id")
        length = reader.i64("chunk length")
        if length < 0 or length > reader.left():
            raise CorruptPack("chunk %r of %d bytes in %d left" % (raw_id, length, reader.left()))
        chunk_id = raw_id.decode("latin-1")
        body_start = reader.pos
        reader.pos += length
        chunks.append(read_chunk(chunk_id, data, body_start, body_start + length))
    return chunks


def read_chunk(chunk_id, data, start, end):
    if chunk_id in CONTAINER_CHUNKS:
        return {"id": chunk_id, "chunks": read_chunks(data, start, end)}
    reader = Reader(data, start, end)
    if chunk_id in STRING_CHUNKS:
        strings = [reader.string() for _ in range(STRING_CHUNKS[chunk_id])]
        if reader.left():
            raise CorruptPack("%d bytes after the strings of %r" % (reader.left(), chunk_id))
        return {"id": chunk_id, "strings": strings}
    if chunk_id == MAP_CHUNK:
        count = reader.u32("entry count")
        if count * 20 > reader.left():
            raise CorruptPack("%d entries cannot fit in %d bytes" % (count, reader.left()))
        entries = []
        for _ in range(count):
            flags = reader.u32("flags")
            entry_id, text, default, comment = (reader.string() for _ in range(4))
            entries.append({"flags": flags, "id": entry_id, "text": text, "default": default, "comment": comment})
        if reader.left():
            raise CorruptPack("%d bytes after the entries" % reader.left())
        return {"id": chunk_id, "entries": entries}
    return {"id": chunk_id, "raw": data[start:end].hex()}


def read_pack(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 16:
        raise CorruptPack("%d bytes are no chunk file" % len(data))
    file_id = data[:8].split(b"\0", 1)[0].decode("latin-1")
    root = struct.unpack("<q", data[8:16])[0]
    if root < 0 or 16 + root > len(data):
        raise CorruptPack("root of %d bytes in a file of %d" % (root, len(data)))
    return {"file_id": file_id, "chunks": read_chunks(data, 16, 16 + root)}


def encode_string(text):
    if text is None:
        return struct.pack("<I", 0)
    units = [ord(c) for c in text]
    if any(u > 0xFFFF for u in units):
        raise ValueError("a character above U+FFFF cannot be stored: %r" % text)
    return struct.pack("<I%dH" % (len(units) + 1), len(units) + 1, *(units + [0]))


def encode_chunk_id(chunk_id):
    raw = chunk_id.encode("latin-1")
    if len(raw) != 4:
        raise ValueError("chunk ids have four characters: %r" % chunk_id)
    return raw


def encode_chunk(chunk):
    if "chunks" in chunk:
        body = b"".join(encode_chunk(c) for c in chunk["chunks"])
    elif "strings" in chunk:
        body = b"".join(encode_string(s) for s in chunk["strings"])
    elif "entries" in chunk:
        parts = [struct.pack("<I", len(chunk["entries"]))]
        for e in chunk["entries"]:
            parts.append(struct.pack("<I", e.get("flags", 0)))
            parts.extend(encode_string(e.get(k)) for k in ("id", "text", "default", "comment"))
        body = b"".join(parts)
    else:
        body = bytes.fromhex(chunk.get("raw", ""))
    return encode_chunk_id(chunk["id"]) + struct.pack("<q", len(body)) + body


def write_pack(pack, path):
    file_id = pack.get("file_id", "URESFILE").encode("latin-1")[:8].ljust(8, b"\0")
    root = b"".join(encode_chunk(c) for c in pack["chunks"])
    with open(path, "wb") as f:
        f.write(file_id + struct.pack("<q", len(root)) + root)


def quote(text):
    if text is None:
        return "null"
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif 0x20 <= ord(c) < 0x7F:
            out.append(c)
        else:
            out.append("\\u%04X" % ord(c))
    return '"' + "".join(out) + '"'


def dump_chunks(chunks, depth, lines):
    pad = "  " * depth
    for chunk in chunks:
        if "chunks" in chunk:
            lines.append("%s%s {" % (pad, chunk["id"]))
            dump_chunks(chunk["chunks"], depth + 1, lines)
            lines.append(pad + "}")
        elif "strings" in chunk:
            lines.append("%s%s %s" % (pad, chunk["id"], " ".join(quote(s) for s in chunk["strings"])))
        elif "entries" in chunk:
            lines.append("%s%s %d" % (pad, chunk["id"], len(chunk["entries"])))
            for e in chunk["entries"]:
                lines.append("%sentry %d %s" % (pad, e["flags"], " ".join(
                    quote(e[k]) for k in ("id", "text", "default", "comment"))))
        else:
            lines.append("%s%s raw %s" % (pad, chunk["id"], chunk["raw"]))


def dump_pack(pack):
    lines = ["id " + pack["file_id"]]
    dump_chunks(pack["chunks"], 0, lines)
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "dump":
        sys.stdout.write(dump_pack(read_pack(argv[2])))
    elif len(argv) == 4 and argv[1] == "build":
        with open(argv[2], "r", encoding="utf-8") as f:
            write_pack(json.load(f), argv[3])
    elif len(argv) == 4 and argv[1] == "copy":
        write_pack(read_pack(argv[2]), argv[3])
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (CorruptPack, ValueError, OSError) as error:
        sys.stderr.write("langpack: %s\n" % error)
        sys.exit(1)
