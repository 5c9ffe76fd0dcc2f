#!/usr/bin/env python3
"""Writes the internet services' skin package, data/skins/rar_izoz/: its
"skin.xml", one flat-coloured PNG per widget state, so that a single pixel
tells which state a widget shows, and "images/ImageEmpty.png", the 16x16
picture an HTML view shows while an image loads.

  make_rar_izoz_skin.py [FOLDER]

The output is committed; run this again after changing the tables below.
"""
import os
import struct
import sys
import zlib

# The default skin of each widget kind, with the picture of each state:
# (state names, file stem, colour, width, height). The picture is stretched
# over the widget; its size is the widget's least size.
BUTTON = [
    ("normal", "button_normal", (0x2F, 0x5D, 0x9E), 90, 28),
    ("hover", "button_hover", (0x3F, 0x7F, 0xD0), 90, 28),
    ("down", "button_down", (0x1C, 0x39, 0x66), 90, 28),
    ("disabled", "button_disabled", (0x8A, 0x8F, 0x96), 90, 28),
]
CHECKBOX = [
    ("checked_normal", "checkbox_checked_normal", (0x2E, 0x8B, 0x57), 120, 24),
    ("checked_hover", "checkbox_checked_hover", (0x3C, 0xB3, 0x71), 120, 24),
    ("checked_disabled", "checkbox_checked_disabled", (0x7F, 0x99, 0x8A), 120, 24),
    ("checking", "checkbox_checking", (0x1F, 0x5E, 0x3B), 120, 24),
    ("unchecked_normal", "checkbox_unchecked_normal", (0x6B, 0x4E, 0x8C), 120, 24),
    ("unchecked_hover", "checkbox_unchecked_hover", (0x8E, 0x6B, 0xB8), 120, 24),
    ("unchecked_disabled", "checkbox_unchecked_disabled", (0x99, 0x90, 0xA3), 120, 24),
    ("unchecking", "checkbox_unchecking", (0x47, 0x33, 0x5E), 120, 24),
]
SELECTFIELD = [
    ("checked_normal", "selectfield_checked_normal", (0xB8, 0x86, 0x0B), 120, 24),
    ("checked_hover", "selectfield_checked_hover", (0xDA, 0xA5, 0x20), 120, 24),
    ("checked_disabled", "selectfield_checked_disabled", (0xA6, 0x9D, 0x85), 120, 24),
    ("checking", "selectfield_checking", (0x80, 0x5D, 0x08), 120, 24),
    ("unchecked_normal", "selectfield_unchecked_normal", (0x8B, 0x45, 0x13), 120, 24),
    ("unchecked_hover", "selectfield_unchecked_hover", (0xB3, 0x5A, 0x1A), 120, 24),
    ("unchecked_disabled", "selectfield_unchecked_disabled", (0xA0, 0x8C, 0x80), 120, 24),
    ("unchecking", "selectfield_unchecking", (0x5C, 0x2E, 0x0D), 120, 24),
]
TEXTFIELD = ("textfield", (0xF4, 0xF1, 0xE6), 120, 24)
TEXTAREA = ("textarea", (0xE6, 0xEE, 0xF4), 160, 60)
SLIDER_BACKGROUND = [
    ("normal", "sliderbar_normal", (0x50, 0x50, 0x58), 60, 20),
    ("hover", "sliderbar_hover", (0x60, 0x60, 0x6C), 60, 20),
    ("drag", "sliderbar_drag", (0x44, 0x44, 0x4C), 60, 20),
    ("disabled", "sliderbar_disabled", (0x9A, 0x9A, 0x9A), 60, 20),
]
SLIDER_KNOB = [
    ("normal", "sliderknob_normal", (0xD2, 0x69, 0x1E), 12, 20),
    ("hover", "sliderknob_hover", (0xFF, 0x8C, 0x00), 12, 20),
    ("drag", "sliderknob_drag", (0xA0, 0x40, 0x10), 12, 20),
    ("disabled", "sliderknob_disabled", (0xB0, 0xA8, 0xA0), 12, 20),
]
# The slider's area leaves half a knob at either end, so that the knob stays
# inside the bar at both extremes.
SLIDER_MARGIN = 6
TABAREA = [
    ("normal", "tabarea_normal", (0xC8, 0xCC, 0xD2), 16, 16),
    ("hover", "tabarea_hover", (0xD2, 0xD6, 0xDC), 16, 16),
    ("disabled", "tabarea_disabled", (0xB4, 0xB4, 0xB4), 16, 16),
]
TABCONTENT = [
    ("normal", "tabcontent_normal", (0xFA, 0xFA, 0xFA), 16, 16),
    ("hover", "tabcontent_hover", (0xF0, 0xF5, 0xFA), 16, 16),
    ("disabled", "tabcontent_disabled", (0xDC, 0xDC, 0xDC), 16, 16),
]
TAB = [
    ("active_normal", "tab_active_normal", (0x1E, 0x6E, 0xB4), 80, 26),
    ("active_hover", "tab_active_hover", (0x28, 0x8C, 0xE6), 80, 26),
    ("inactive_normal", "tab_inactive_normal", (0x70, 0x80, 0x90), 80, 26),
    ("inactive_hover", "tab_inactive_hover", (0x8C, 0x9C, 0xAC), 80, 26),
]

# Captions: light text with a dark shadow on the coloured widgets, dark text
# without a shadow on the light fields.
CAPTION = '<font name="" size="0" bold="true" antialias="true" color="#FFFFFF"/>\n' \
          '<shadow color="#000000" xoffset="2" yoffset="2"/>\n' \
          '<contentalign halign="0.5" valign="0.5"/>'
FIELD_TEXT = '<font name="" size="0" antialias="true" color="#202020"/>\n' \
             '<contentalign halign="0" valign="0.5"/>'
# The channel rows of the services' settings: a bold caption at the left of
# the check box, and the hint below it as a paragraph from the top left.
BOLD_CAPTION = '<font name="" size="0" bold="true" antialias="true" color="#FFFFFF"/>\n' \
               '<shadow color="#000000" xoffset="1" yoffset="1"/>\n' \
               '<contentalign halign="0" valign="0.5"/>'
PARAGRAPH_TEXT = '<font name="" size="0" antialias="true" color="#202020"/>\n' \
                 '<contentalign halign="0" valign="0"/>'


# The picture shown in place of an image that is still loading.
PLACEHOLDER = (0xE6, 0xE6, 0xE6)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def flat_png(color, width, height):
    row = b"\x00" + bytes(color) * width
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(row * height, 9)) + chunk(b"IEND", b""))


def anim(states, stem, indent):
    return '%s<animlayer states="%s"><file uri="%s.png"/></animlayer>\n' % (indent, states, stem)


def text_layer(body, indent, states="*", margins=None):
    lines = [indent + '<textlayer states="%s">' % states if states else indent + "<textlayer>"]
    if margins:
        lines.append(indent + "  " + margins)
    lines += [indent + "  " + line for line in body.split("\n")]
    lines.append(indent + "</textlayer>")
    return "\n".join(lines) + "\n"


def state_skin(element, skin_id, table, indent, caption=True, caption_text=CAPTION):
    out = indent + ("<%s id=\"%s\">\n" % (element, skin_id) if skin_id is not None else "<%s>\n" % element)
    for state, stem, _color, _w, _h in table:
        out += anim(state, stem, indent + "  ")
    if caption:
        out += text_layer(caption_text, indent + "  ")
    return out + indent + "</%s>\n" % element


def pictures():
    every = BUTTON + CHECKBOX + SELECTFIELD + SLIDER_BACKGROUND + SLIDER_KNOB + TABAREA + TABCONTENT + TAB
    every += [(None, TEXTFIELD[0], TEXTFIELD[1], TEXTFIELD[2], TEXTFIELD[3]),
              (None, TEXTAREA[0], TEXTAREA[1], TEXTAREA[2], TEXTAREA[3])]
    return [(stem, color, w, h) for _state, stem, color, w, h in every]


def skin_xml():
    margins = '<contentmargins left="4" top="2" right="4" bottom="2"/>'
    x = '<?xml version="1.0" encoding="ISO-8859-1"?>\n'
    x += "<!-- Written by tools/make_rar_izoz_skin.py: flat colours, one per widget state. -->\n"
    x += "<skinpackage>\n"
    x += ('  <skininfo name="Internet services" version="1.0" author="The zarezi_zivi2 developers"'
          ' copyright="Part of the program"/>\n')
    x += '  <skinset id="">\n'
    x += state_skin("buttonskin", "button", BUTTON, "    ")
    x += state_skin("checkboxskin", "checkbox", CHECKBOX, "    ")
    x += state_skin("checkboxskin", "checkboxBold", CHECKBOX, "    ", caption_text=BOLD_CAPTION)
    x += state_skin("selectfieldskin", "selectfield", SELECTFIELD, "    ")
    for skin_id, stem, text in ((TEXTFIELD[0], TEXTFIELD[0], FIELD_TEXT), (TEXTAREA[0], TEXTAREA[0], FIELD_TEXT),
                                ("textP", TEXTAREA[0], PARAGRAPH_TEXT)):
        x += '    <fieldskin id="%s">\n' % skin_id
        x += '      <animlayer><file uri="%s.png"/></animlayer>\n' % stem
        x += text_layer(text, "      ", states=None, margins=margins)
        x += "    </fieldskin>\n"
    x += '    <sliderbarskin id="sliderbar">\n'
    x += '      <sliderareamargins left="%d" right="%d"/>\n' % (SLIDER_MARGIN, SLIDER_MARGIN)
    x += state_skin("background", None, SLIDER_BACKGROUND, "      ", caption=False)
    x += state_skin("slider", None, SLIDER_KNOB, "      ", caption=False)
    x += "    </sliderbarskin>\n"
    x += '    <tabviewskin id="tabview">\n'
    x += '      <tabarea placement="top" tabalign="left">\n'
    x += '        <margins left="4" top="4" right="4" bottom="0"/>\n'
    x += state_skin("background", None, TABAREA, "        ", caption=False)
    x += "      </tabarea>\n"
    x += "      <contentarea>\n"
    x += state_skin("background", None, TABCONTENT, "        ", caption=False)
    x += '        <margins left="4" top="4" right="4" bottom="4"/>\n'
    x += "      </contentarea>\n"
    x += state_skin("tab", None, TAB, "      ")
    x += "    </tabviewskin>\n"
    x += "  </skinset>\n"
    x += "</skinpackage>\n"
    return x


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "skins", "rar_izoz")
    os.makedirs(folder, exist_ok=True)
    for stem, color, width, height in pictures():
        with open(os.path.join(folder, stem + ".png"), "wb") as out:
            out.write(flat_png(color, width, height))
    os.makedirs(os.path.join(folder, "images"), exist_ok=True)
    with open(os.path.join(folder, "images", "ImageEmpty.png"), "wb") as out:
        out.write(flat_png(PLACEHOLDER, 16, 16))
    text = skin_xml()
    with open(os.path.join(folder, "skin.xml"), "wb") as out:
        out.write(text.encode("ascii"))


if __name__ == "__main__":
    main()
