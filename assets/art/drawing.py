"""Small drawing helpers on top of PIL: shapes are drawn four times larger and
scaled down, which gives clean anti-aliased edges; text is drawn at the final
size, where FreeType's own anti-aliasing and hinting keep it sharp."""

from PIL import Image, ImageDraw, ImageFont

import theme

SUPER = 4
_fonts = {}


def font(size, bold=False):
    key = (size, bold)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(theme.FONT_BOLD if bold else theme.FONT_REGULAR, size)
    return _fonts[key]


def rgba(colour, alpha=None):
    if len(colour) == 4 and alpha is None:
        return tuple(colour)
    return (colour[0], colour[1], colour[2], 255 if alpha is None else alpha)


class Canvas:
    """A transparent picture of (width, height) pixels drawn at SUPER scale."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SUPER, height * SUPER), (0, 0, 0, 0))

    def layer(self):
        """A fresh transparent layer of the same size, to be composited with `paste_layer`."""
        return Image.new("RGBA", self.image.size, (0, 0, 0, 0))

    def paste_layer(self, layer):
        self.image = Image.alpha_composite(self.image, layer)

    def draw_on(self, layer=None):
        return ImageDraw.Draw(layer if layer is not None else self.image)

    # Coordinates below are final pixels; they are scaled here.
    def rounded(self, box, radius, fill=None, outline=None, width=1, layer=None):
        x, y, w, h = box
        target = layer if layer is not None else self.layer()
        draw = ImageDraw.Draw(target)
        draw.rounded_rectangle(
            [x * SUPER, y * SUPER, (x + w) * SUPER - 1, (y + h) * SUPER - 1],
            radius=radius * SUPER,
            fill=rgba(fill) if fill else None,
            outline=rgba(outline) if outline else None,
            width=max(1, int(width * SUPER)))
        if layer is None:
            self.paste_layer(target)

    def polygon(self, points, fill=None, outline=None, width=1, layer=None):
        target = layer if layer is not None else self.layer()
        draw = ImageDraw.Draw(target)
        scaled = [(px * SUPER, py * SUPER) for px, py in points]
        draw.polygon(scaled, fill=rgba(fill) if fill else None)
        if outline:
            draw.line(scaled + [scaled[0]], fill=rgba(outline), width=max(1, int(width * SUPER)),
                      joint="curve")
        if layer is None:
            self.paste_layer(target)

    def line(self, points, colour, width=1, layer=None):
        target = layer if layer is not None else self.layer()
        draw = ImageDraw.Draw(target)
        draw.line([(px * SUPER, py * SUPER) for px, py in points], fill=rgba(colour),
                  width=max(1, int(width * SUPER)), joint="curve")
        if layer is None:
            self.paste_layer(target)

    def ellipse(self, box, fill=None, outline=None, width=1, layer=None):
        x, y, w, h = box
        target = layer if layer is not None else self.layer()
        draw = ImageDraw.Draw(target)
        draw.ellipse([x * SUPER, y * SUPER, (x + w) * SUPER - 1, (y + h) * SUPER - 1],
                     fill=rgba(fill) if fill else None,
                     outline=rgba(outline) if outline else None,
                     width=max(1, int(width * SUPER)))
        if layer is None:
            self.paste_layer(target)

    def arc(self, box, start, end, colour, width=1):
        x, y, w, h = box
        target = self.layer()
        ImageDraw.Draw(target).arc([x * SUPER, y * SUPER, (x + w) * SUPER - 1, (y + h) * SUPER - 1],
                                   start, end, fill=rgba(colour), width=max(1, int(width * SUPER)))
        self.paste_layer(target)

    def result(self):
        """The picture at its final size."""
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def vertical_gradient(width, height, top, bottom):
    image = Image.new("RGBA", (width, height))
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / max(1, height - 1)
        colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (width - 1, y)], fill=rgba(colour))
    return image


def text(image, position, value, size, colour, bold=False, anchor="la"):
    """Draws `value` on `image` (final pixels). Anchors are PIL's: 'mm' centre,
    'rs' right on the baseline, 'ms' centred on the baseline, ..."""
    ImageDraw.Draw(image).text(position, value, font=font(size, bold), fill=rgba(colour),
                               anchor=anchor)


def over(base, picture, position):
    """Composites `picture` (RGBA) onto `base` at `position`."""
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    layer.paste(picture, position)
    return Image.alpha_composite(base, layer)


def save(image, path):
    # Fixed PNG settings and no time stamps: the same sources give the same bytes.
    image.save(path, format="PNG", optimize=True)
