#!/usr/bin/python3
"""Draws every image of the launcher's skin into res/art/.

Run it again after changing the look: `res/art/make_art.py`. The output is
deterministic (same Pillow, same fonts, same bytes), so regenerated images only
show up in a diff when the drawing changed.

Needs Debian's python3-pil and the fonts fonts-wqy-zenhei (Chinese labels) and
fonts-dejavu-core (the Latin title). Every image is drawn at exactly the pixel
size its window lays out; shapes are drawn at four times the size and scaled
down for smooth edges, text is rendered at its final size so it stays crisp.

Output: png/<id>.png (images drawn at their own size), bitmap/<id>.png (the two
window backgrounds, 24-bit, no alpha), icon/273.png (the launcher's icon) and
icon/launcher-128.png (the same at 128 pixels, for the icon theme).
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling factor for shapes

CJK_FONT = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"

# Palette: a moonlit night in deep blue with gold trim.
NAVY_TOP = (38, 48, 92)
NAVY_BOTTOM = (14, 19, 40)
GOLD = (224, 186, 98)
GOLD_LIGHT = (252, 226, 156)
GOLD_DARK = (140, 100, 44)
LABEL = (232, 224, 204)
LABEL_HOVER = (255, 244, 214)
PLATE = (20, 44, 104)          # the dark blue hover plate
PLATE_EDGE = (74, 116, 196)
GREEN_KEY = (0, 255, 0)        # see-through colour of the login background


def cjk(size, sharp=False):
    # Index 1 is the "Sharp" face, hinted for small sizes.
    return ImageFont.truetype(CJK_FONT, size, index=1 if sharp else 0)


def serif(size):
    return ImageFont.truetype(SERIF_BOLD, size)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vgradient(w, h, top, bottom, alpha=255):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        c = lerp(top, bottom, y / max(1, h - 1)) + (alpha,)
        for x in range(w):
            px[x, y] = c
    return img


def big(w, h):
    """A transparent canvas at supersampled size and its drawing context."""
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def small(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def s(*v):
    """Scales coordinates to the supersampled canvas."""
    return [int(round(x * SS)) for x in v]


def text_center(img, box, text, font, fill, shadow=(0, 0, 0, 150), dy=0):
    """Draws `text` centred in box=(x0, y0, x1, y1) with a one-pixel shadow."""
    d = ImageDraw.Draw(img)
    l, t, r, b = d.textbbox((0, 0), text, font=font)
    x = box[0] + (box[2] - box[0] - (r - l)) // 2 - l
    y = box[1] + (box[3] - box[1] - (b - t)) // 2 - t + dy
    if shadow:
        d.text((x + 1, y + 1), text, font=font, fill=shadow)
    d.text((x, y), text, font=font, fill=fill)


def rounded_plate(w, h, radius, fill, edge, inset=0.5):
    img, d = big(w, h)
    d.rounded_rectangle(s(inset, inset, w - inset, h - inset), radius=radius * SS, fill=fill,
                        outline=edge, width=SS)
    return small(img, w, h)


def hover_plate(w, h):
    # Dark blue plate with a lighter rim and a soft top sheen.
    plate = rounded_plate(w, h, 4, PLATE + (235,), PLATE_EDGE + (255,))
    sheen = vgradient(w, h // 2, (120, 160, 230), (20, 44, 104), alpha=70)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle((1, 1, w - 2, h - 2), radius=3, fill=255)
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    layer.paste(sheen, (0, 0))
    plate.alpha_composite(Image.composite(layer, Image.new("RGBA", (w, h), (0, 0, 0, 0)), mask))
    return plate


# ---------------------------------------------------------------- glyphs ---

def glyph(w, h, draw_fn, colour):
    img, d = big(w, h)
    draw_fn(d, colour)
    return small(img, w, h)


def g_close(cx, cy, r, width=1.8):
    def fn(d, c):
        d.line(s(cx - r, cy - r, cx + r, cy + r), fill=c, width=int(width * SS))
        d.line(s(cx - r, cy + r, cx + r, cy - r), fill=c, width=int(width * SS))
    return fn


def g_maximize(cx, cy):
    def fn(d, c):
        d.rectangle(s(cx - 5.5, cy - 4.5, cx + 5.5, cy + 4.5), outline=c, width=int(1.4 * SS))
        d.rectangle(s(cx - 5.5, cy - 4.5, cx + 5.5, cy - 2.5), fill=c)
    return fn


def g_restore(cx, cy):
    def fn(d, c):
        d.rectangle(s(cx - 2.5, cy - 6, cx + 6, cy + 1.5), outline=c, width=int(1.3 * SS))
        d.rectangle(s(cx - 6, cy - 2.5, cx + 2.5, cy + 6), fill=(0, 0, 0, 0))
        d.rectangle(s(cx - 6, cy - 2.5, cx + 2.5, cy + 6), outline=c, width=int(1.3 * SS))
        d.rectangle(s(cx - 6, cy - 2.5, cx + 2.5, cy - 1), fill=c)
    return fn


def g_minimize(cx, cy, half=5.5):
    def fn(d, c):
        d.rectangle(s(cx - half, cy + 2, cx + half, cy + 4), fill=c)
    return fn


def g_globe(cx, cy):
    def fn(d, c):
        w = int(1.2 * SS)
        d.ellipse(s(cx - 6, cy - 6, cx + 6, cy + 6), outline=c, width=w)
        d.ellipse(s(cx - 2.8, cy - 6, cx + 2.8, cy + 6), outline=c, width=w)
        d.line(s(cx - 6, cy, cx + 6, cy), fill=c, width=w)
        d.line(s(cx - 5, cy - 3.2, cx + 5, cy - 3.2), fill=c, width=w)
        d.line(s(cx - 5, cy + 3.2, cx + 5, cy + 3.2), fill=c, width=w)
    return fn


def g_fullscreen(cx, cy):
    def fn(d, c):
        w = int(1.5 * SS)
        r = 6
        for sx in (-1, 1):
            for sy in (-1, 1):
                x, y = cx + sx * r, cy + sy * r
                d.line(s(x, y, x - sx * 4, y), fill=c, width=w)
                d.line(s(x, y, x, y - sy * 4), fill=c, width=w)
    return fn


def g_boss(cx, cy):
    # An eye with a slash: hide everything.
    def fn(d, c):
        w = int(1.3 * SS)
        r = 9.5
        d.arc(s(cx - r, cy + 5.5 - r, cx + r, cy + 5.5 + r), 218, 322, fill=c, width=w)
        d.arc(s(cx - r, cy - 5.5 - r, cx + r, cy - 5.5 + r), 38, 142, fill=c, width=w)
        d.ellipse(s(cx - 2.4, cy - 2.4, cx + 2.4, cy + 2.4), fill=c)
        d.line(s(cx - 6, cy + 6, cx + 6, cy - 6), fill=c, width=int(1.6 * SS))
    return fn


def g_refresh(cx, cy):
    def fn(d, c):
        w = int(1.5 * SS)
        d.arc(s(cx - 6, cy - 6, cx + 6, cy + 6), 40, 330, fill=c, width=w)
        # arrow head at the arc's open end (top right)
        d.polygon(s(cx + 7.5, cy - 6.5, cx + 7.5, cy - 0.5, cx + 2, cy - 3), fill=c)
    return fn


def g_broom(cx, cy):
    # A waste bin with a lid: clear the cache.
    def fn(d, c):
        w = int(1.3 * SS)
        d.line(s(cx - 6, cy - 4, cx + 6, cy - 4), fill=c, width=w)
        d.rectangle(s(cx - 2, cy - 6.5, cx + 2, cy - 4), outline=c, width=w)
        d.polygon(s(cx - 5, cy - 2.5, cx + 5, cy - 2.5, cx + 4, cy + 6.5, cx - 4, cy + 6.5), outline=c)
        d.line(s(cx - 5, cy - 2.5, cx - 4, cy + 6.5), fill=c, width=w)
        d.line(s(cx + 5, cy - 2.5, cx + 4, cy + 6.5), fill=c, width=w)
        d.line(s(cx - 4, cy + 6.5, cx + 4, cy + 6.5), fill=c, width=w)
        for x in (-1.8, 0, 1.8):
            d.line(s(cx + x, cy - 0.5, cx + x, cy + 4.5), fill=c, width=int(0.9 * SS))
    return fn


def g_crown(x0, y0, size):
    def fn(d, c):
        k = size / 16.0
        pts = [(0, 12), (1, 3), (5, 8), (8, 1), (11, 8), (15, 3), (16, 12)]
        d.polygon([v for px, py in pts for v in s(x0 + px * k, y0 + py * k)], fill=c)
        d.rectangle(s(x0 + 0.5 * k, y0 + 13 * k, x0 + 15.5 * k, y0 + 15.5 * k), fill=c)
        for px, py in ((1, 3), (8, 1), (15, 3)):
            d.ellipse(s(x0 + (px - 1.3) * k, y0 + (py - 1.3) * k, x0 + (px + 1.3) * k, y0 + (py + 1.3) * k),
                      fill=c)
    return fn


def with_shadow(img, offset=1, alpha=140):
    """Adds a soft dark drop shadow under the visible pixels of `img`."""
    a = img.getchannel("A").point(lambda v: v * alpha // 255)
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    shadow.putalpha(a)
    shadow = shadow.filter(ImageFilter.GaussianBlur(0.6))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(shadow, (offset, offset))
    out.alpha_composite(img)
    return out


# ---------------------------------------------------------- image makers ---

def title_column():
    """The strip's vertical profile (30 px), shared by all three pieces."""
    col = vgradient(1, 30, NAVY_TOP, NAVY_BOTTOM)
    px = col.load()
    px[0, 0] = (92, 104, 160, 255)      # top highlight
    px[0, 1] = (58, 70, 122, 255)
    px[0, 28] = (60, 44, 22, 255)       # gold hairline at the bottom
    px[0, 29] = GOLD_DARK + (255,)
    return col


def strip(width):
    return title_column().resize((width, 30), Image.NEAREST)


def crescent(size, fill, glow=True):
    img, d = big(size, size)
    d.ellipse(s(1, 1, size - 1, size - 1), fill=fill)
    d.ellipse(s(size * 0.34, -size * 0.06, size * 1.12, size * 0.78), fill=(0, 0, 0, 0))
    out = small(img, size, size)
    if glow:
        halo = out.filter(ImageFilter.GaussianBlur(1.5))
        merged = Image.new("RGBA", out.size, (0, 0, 0, 0))
        merged.alpha_composite(halo)
        merged.alpha_composite(out)
        out = merged
    return out


def star(d, cx, cy, r, fill):
    d.polygon(s(cx, cy - r, cx + r * 0.28, cy - r * 0.28, cx + r, cy, cx + r * 0.28, cy + r * 0.28,
                cx, cy + r, cx - r * 0.28, cy + r * 0.28, cx - r, cy, cx - r * 0.28, cy - r * 0.28), fill=fill)


def title_left():
    img = strip(203)
    moon = crescent(20, GOLD_LIGHT + (255,))
    img.alpha_composite(moon, (8, 5))
    st, d = big(203, 30)
    star(d, 25, 8, 2.6, GOLD_LIGHT + (255,))
    img.alpha_composite(small(st, 203, 30))
    d = ImageDraw.Draw(img)
    latin = serif(13)
    x = 33
    d.text((x + 1, 9), "Mirelune", font=latin, fill=(0, 0, 0, 170))
    d.text((x, 8), "Mirelune", font=latin, fill=GOLD_LIGHT)
    x += int(d.textlength("Mirelune", font=latin)) + 3
    han = cjk(13)
    d.text((x + 1, 9), "极速登录器", font=han, fill=(0, 0, 0, 170))
    d.text((x, 8), "极速登录器", font=han, fill=LABEL)
    return img


def title_right():
    img = strip(92)
    # A faint gold filigree fading into the strip under the window buttons.
    fx, d = big(92, 30)
    for i in range(3):
        d.arc(s(-20 + i * 10, 6, 20 + i * 10, 46), 270, 330, fill=GOLD + (60 - i * 15,), width=SS)
    img.alpha_composite(small(fx, 92, 30))
    return img


def window_button(draw_fn, hover, w=28, h=26):
    img = hover_plate(w, h) if hover else Image.new("RGBA", (w, h), (0, 0, 0, 0))
    mark = glyph(w, h, draw_fn, (LABEL_HOVER if hover else LABEL) + (255,))
    img.alpha_composite(with_shadow(mark))
    return img


def label_button(w, icon_fn, label, hover, h=24):
    img = hover_plate(w, h) if hover else Image.new("RGBA", (w, h), (0, 0, 0, 0))
    colour = (LABEL_HOVER if hover else LABEL) + (255,)
    icon = glyph(w, h, icon_fn, (GOLD_LIGHT if hover else GOLD) + (255,))
    img.alpha_composite(with_shadow(icon))
    text_center(img, (20, 0, w - 3, h), label, cjk(12, sharp=True), colour)
    return img


def vip_notice(hover):
    w, h = 180, 24
    img, d = big(w, h)
    top, bottom = ((255, 178, 72), (206, 98, 18)) if hover else ((236, 142, 40), (168, 70, 10))
    bar = vgradient(w * SS, h * SS, top, bottom)
    mask = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle(s(0.5, 1, w - 0.5, h - 1), radius=6 * SS, fill=255)
    img.paste(bar, (0, 0), mask)
    d.rounded_rectangle(s(0.5, 1, w - 0.5, h - 1), radius=6 * SS, outline=GOLD_LIGHT + (255,), width=SS)
    # sheen on the upper half
    sheen = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    ImageDraw.Draw(sheen).rounded_rectangle(s(2, 2, w - 2, 11), radius=5 * SS, fill=(255, 255, 255, 46))
    img.alpha_composite(sheen)
    out = small(img, w, h)
    crown = glyph(w, h, g_crown(6, 4, 16), (255, 230, 120, 255))
    out.alpha_composite(with_shadow(crown, alpha=170))
    return out


def message_box_background():
    w, h = 256, 110
    img = vgradient(w, h, (30, 40, 80), (12, 16, 34))
    head = vgradient(w, 32, (52, 66, 124), (24, 32, 66))
    img.alpha_composite(head)
    d = ImageDraw.Draw(img)
    d.line((6, 32, w - 7, 32), fill=GOLD_DARK)
    d.line((40, 33, w - 41, 33), fill=(255, 220, 140, 90))
    d.rectangle((0, 0, w - 1, h - 1), outline=GOLD_DARK)
    d.rectangle((1, 1, w - 2, h - 2), outline=(80, 92, 150))
    # corner studs
    for x, y in ((3, 3), (w - 6, 3), (3, h - 6), (w - 6, h - 6)):
        d.rectangle((x, y, x + 2, y + 2), fill=GOLD)
    img.alpha_composite(crescent(16, GOLD_LIGHT + (255,)), (58, 8))
    # a faint moon watermark under the message
    wm = crescent(70, (120, 140, 220, 26), glow=False)
    img.alpha_composite(wm, (186, 36))
    return img.convert("RGBA")


def dialog_button(label, warm, hover):
    w, h = 82, 34
    if hover:
        top, bottom, edge = (44, 84, 170), (16, 36, 92), (140, 180, 250)
    elif warm:
        top, bottom, edge = (214, 160, 72), (140, 86, 26), GOLD_LIGHT
    else:
        top, bottom, edge = (92, 104, 140), (44, 52, 80), (160, 170, 200)
    img, d = big(w, h)
    body = vgradient(w * SS, h * SS, top, bottom)
    mask = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle(s(3, 4, w - 3, h - 4), radius=5 * SS, fill=255)
    img.paste(body, (0, 0), mask)
    d.rounded_rectangle(s(3, 4, w - 3, h - 4), radius=5 * SS, outline=edge + (255,), width=SS)
    ImageDraw.Draw(img).rounded_rectangle(s(5, 6, w - 5, 16), radius=4 * SS, fill=(255, 255, 255, 40))
    out = small(img, w, h)
    text_center(out, (0, 0, w, h), label, cjk(14), (255, 250, 236, 255), shadow=(40, 20, 0, 170))
    return out


def small_close(size=9):
    return glyph(size, size, g_close(size / 2, size / 2, size / 2 - 1.2, 1.6), GOLD_LIGHT + (255,))


def login_minimize(hover):
    return window_button(g_minimize(10, 9, 5), hover, 20, 20)


def login_close(hover):
    return window_button(g_close(12.5, 12.5, 4.5, 2.0), hover, 25, 25)


def chat_close(hover):
    return window_button(g_close(10, 10, 4, 1.8), hover, 20, 20)


def mask_tile():
    return Image.new("RGBA", (1, 1), (0, 0, 0, 230))


def mask_frame(lit):
    w = 23
    img, d = big(w, w)
    cells = [(2, 2), (12, 2), (12, 12), (2, 12)]  # clockwise from the top left
    for i, (x, y) in enumerate(cells):
        if i == lit:
            d.rounded_rectangle(s(x - 1, y - 1, x + 10, y + 10), radius=3 * SS, fill=(255, 220, 120, 90))
            d.rounded_rectangle(s(x, y, x + 9, y + 9), radius=2 * SS, fill=(255, 214, 110, 255))
        else:
            d.rounded_rectangle(s(x, y, x + 9, y + 9), radius=2 * SS, fill=(110, 124, 170, 150))
    return small(img, w, w)


def night_sky(w, h, seed):
    """Deep blue sky with stars, a moon and hills; used by both backgrounds."""
    img = vgradient(w, h, (22, 30, 66), (8, 10, 24))
    d = ImageDraw.Draw(img)
    # Deterministic star field (a small linear congruential generator).
    state = seed
    for _ in range(w * h // 900):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = state % w
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = state % max(1, int(h * 0.7))
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        b = 120 + state % 130
        d.point((x, y), fill=(b, b, min(255, b + 30), 255))
    return img


def hills(img, base_y, colours):
    w, h = img.size
    layer, d = big(w, h)
    for i, colour in enumerate(colours):
        pts = [(0, h)]
        steps = 12
        for k in range(steps + 1):
            x = w * k / steps
            y = base_y + i * 18 - (28 - i * 6) * ((k * (7 + i * 3)) % 5) / 4.0
            pts.append((x, y))
        pts.append((w, h))
        d.polygon([v for p in pts for v in s(*p)], fill=colour)
    img.alpha_composite(small(layer, w, h))


def login_background():
    w, h = 666, 403
    art = night_sky(w, h, 7)
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).ellipse((430, 40, 610, 220), fill=(120, 150, 255, 60))
    art.alpha_composite(glow.filter(ImageFilter.GaussianBlur(30)))
    art.alpha_composite(crescent(120, (250, 232, 170, 255)), (460, 70))
    hills(art, 300, [(28, 36, 76, 255), (18, 24, 52, 255), (10, 13, 30, 255)])
    d = ImageDraw.Draw(art)
    title = serif(44)
    tw = d.textlength("Mirelune", font=title)
    d.text(((w - tw) / 2 + 2, 152), "Mirelune", font=title, fill=(0, 0, 0, 180))
    d.text(((w - tw) / 2, 150), "Mirelune", font=title, fill=GOLD_LIGHT)
    text_center(art, (0, 204, w, 230), "正在连接 Vex 游戏平台……", cjk(14), (200, 208, 236, 255))

    # Frame bands: the top band with a raised title tab and a pod for the two
    # window buttons, the bottom band with a small centre tab.
    band = vgradient(w, 22, NAVY_TOP, NAVY_BOTTOM)
    art.alpha_composite(band, (0, 0))
    art.alpha_composite(vgradient(w, 20, NAVY_BOTTOM, (30, 38, 76)), (0, 383))
    d = ImageDraw.Draw(art)
    d.line((0, 21, w, 21), fill=GOLD_DARK)
    d.line((0, 383, w, 383), fill=GOLD_DARK)
    text_center(art, (213, 0, 453, 22), "Mirelune极速登录器", cjk(13), GOLD_LIGHT + (255,))
    art.alpha_composite(crescent(14, GOLD_LIGHT + (255,)), (222, 4))

    # The outline: everything outside it is the key colour. Drawn without
    # smoothing so that no edge pixel is a blend with the key green.
    shape = Image.new("L", (w, h), 0)
    m = ImageDraw.Draw(shape)
    m.rounded_rectangle((0, 10, w - 1, 392), radius=12, fill=255)
    m.polygon(((196, 10), (216, 0), (450, 0), (470, 10)), fill=255)       # title tab
    m.rounded_rectangle((590, 0, w - 1, 30), radius=5, fill=255)          # button pod
    m.polygon(((248, 392), (262, 402), (404, 402), (418, 392)), fill=255)  # bottom tab
    outline = Image.new("L", (w, h), 0)
    ImageDraw.Draw(outline).bitmap((0, 0), shape.filter(ImageFilter.FIND_EDGES), fill=255)
    art.paste(Image.new("RGBA", (w, h), GOLD_DARK + (255,)), (0, 0), outline)

    out = Image.new("RGB", (w, h), GREEN_KEY)
    flat = art.convert("RGB")
    # No opaque pixel may equal the key colour by accident.
    px = flat.load()
    for y in range(h):
        for x in range(w):
            if px[x, y] == GREEN_KEY:
                px[x, y] = (0, 254, 0)
    out.paste(flat, (0, 0), shape)
    return out


def chat_background():
    w, h = 440, 413
    img = night_sky(w, h, 11)
    hills(img, 330, [(26, 34, 72, 255), (14, 18, 42, 255)])
    wm = crescent(110, (140, 160, 240, 40), glow=False)
    img.alpha_composite(wm, (166, 130))
    text_center(img, (0, 250, w, 280), "VIP 专属服务", cjk(16), (190, 198, 230, 200))
    img.alpha_composite(vgradient(w, 26, NAVY_TOP, NAVY_BOTTOM), (0, 0))
    d = ImageDraw.Draw(img)
    d.line((0, 25, w, 25), fill=GOLD_DARK)
    d.rectangle((0, 0, w - 1, h - 1), outline=GOLD_DARK)
    d.rectangle((1, 1, w - 2, h - 2), outline=(60, 72, 130))
    d.rectangle((2, 26, w - 3, h - 3), outline=(20, 26, 54))
    crown = glyph(w, 26, g_crown(392, 6, 14), GOLD + (200,))
    img.alpha_composite(crown)
    return img.convert("RGB")


def launcher_icon(size=48):
    k = size / 48  # the frame is drawn for 48 pixels and scales with the size
    img, d = big(size, size)
    body = vgradient(size * SS, size * SS, (46, 60, 120), (12, 16, 40))
    mask = Image.new("L", (size * SS, size * SS), 0)
    radius = int(round(10 * k * SS))
    ImageDraw.Draw(mask).rounded_rectangle(s(k, k, size - k, size - k), radius=radius, fill=255)
    img.paste(body, (0, 0), mask)
    d.rounded_rectangle(s(k, k, size - k, size - k), radius=radius, outline=GOLD + (255,),
                        width=int(round(2 * k * SS)))
    out = small(img, size, size)
    out.alpha_composite(crescent(int(size * 0.62), GOLD_LIGHT + (255,)), (int(size * 0.14), int(size * 0.2)))
    st, d = big(size, size)
    star(d, size * 0.7, size * 0.3, size * 0.12, (255, 246, 214, 255))
    out.alpha_composite(small(st, size, size))
    return out


# ------------------------------------------------------------ the table ---

def images():
    """(kind, id) -> image, for every image of the resource table."""
    out = {}
    png = lambda i, im: out.__setitem__(("png", i), im)
    png(203, title_left())
    png(172, title_column())
    png(206, title_right())
    # Title-bar buttons: normal, hover, pressed (pressed repeats normal).
    for ids, fn in (((207, 208, 227), g_close(14, 13, 4.5)),
                    ((220, 213, 228), g_maximize(14, 13)),
                    ((221, 217, 229), g_restore(14, 13)),
                    ((209, 210, 230), g_minimize(14, 11))):
        png(ids[0], window_button(fn, False))
        png(ids[1], window_button(fn, True))
        png(ids[2], window_button(fn, False))
    for ids, w, icon, label in (((211, 212, 231), 59, g_globe(11, 12), "选服"),
                                ((224, 214, 234), 59, g_fullscreen(11, 12), "全屏"),
                                ((223, 215, 233), 97, g_boss(11, 12), "老板键(F10)"),
                                ((226, 219, 236), 78, g_refresh(11, 12), "刷新(F5)"),
                                ((252, 253, 261), 78, g_broom(11, 12), "清除缓存")):
        png(ids[0], label_button(w, icon, label, False))
        png(ids[1], label_button(w, icon, label, True))
        png(ids[2], label_button(w, icon, label, False))
    png(333, vip_notice(False))
    png(319, vip_notice(True))
    png(306, message_box_background())
    png(316, dialog_button("确定", True, False))
    png(315, dialog_button("确定", True, True))
    png(314, dialog_button("取消", False, False))
    png(313, dialog_button("取消", False, True))
    png(318, small_close())
    png(310, login_minimize(False))
    png(311, login_minimize(True))
    png(312, login_minimize(False))
    png(307, login_close(False))
    png(308, login_close(True))
    png(309, login_close(False))
    png(335, chat_close(False))
    png(331, chat_close(True))
    png(275, mask_tile())
    for i, frame_id in enumerate((276, 277, 278, 279)):
        png(frame_id, mask_frame(i))
    out[("bitmap", 129)] = login_background()
    out[("bitmap", 332)] = chat_background()
    out[("icon", 273)] = launcher_icon()
    # Not a resource: the icon theme's larger size, installed by the package.
    out[("icon", "launcher-128")] = launcher_icon(128)
    return out


# Pixel sizes that the windows lay out; checked before anything is written.
SIZES = {
    203: (203, 30), 172: (1, 30), 206: (92, 30),
    **{i: (28, 26) for i in (207, 208, 227, 220, 213, 228, 221, 217, 229, 209, 210, 230)},
    **{i: (59, 24) for i in (211, 212, 231, 224, 214, 234)},
    **{i: (97, 24) for i in (223, 215, 233)},
    **{i: (78, 24) for i in (226, 219, 236, 252, 253, 261)},
    333: (180, 24), 319: (180, 24), 306: (256, 110),
    **{i: (82, 34) for i in (316, 315, 314, 313)},
    318: (9, 9),
    **{i: (20, 20) for i in (310, 311, 312, 335, 331)},
    **{i: (25, 25) for i in (307, 308, 309)},
    275: (1, 1),
    **{i: (23, 23) for i in (276, 277, 278, 279)},
}
BITMAP_SIZES = {129: (666, 403), 332: (440, 413)}


def main():
    made = images()
    for (kind, rid), im in made.items():
        want = SIZES.get(rid) if kind == "png" else BITMAP_SIZES.get(rid, im.size)
        if im.size != want:
            sys.exit(f"{kind} {rid}: {im.size} instead of {want}")
    missing = set(SIZES) - {rid for kind, rid in made if kind == "png"}
    if missing:
        sys.exit(f"missing images: {sorted(missing)}")
    for (kind, rid), im in sorted(made.items(), key=lambda e: (e[0][0], str(e[0][1]))):
        folder = os.path.join(HERE, kind)
        os.makedirs(folder, exist_ok=True)
        im.save(os.path.join(folder, f"{rid}.png"), optimize=False, compress_level=9)
    print(f"{len(made)} images written to {HERE}")


if __name__ == "__main__":
    main()
