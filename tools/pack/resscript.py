"""Reader of the engine's resource scripts, for checking a pack before it is built.

The tokenizer follows the engine's rules on purpose (keywords matched as plain
prefixes in table order, numbers that swallow trailing hex letters, quoted
strings without escapes), so that a script which the engine would split or
misread is reported here, at build time, instead of in the program's log.

Where the engine recovers and logs a line, this reader is strict: every such
case is an error, because a shipped script must load without complaint.
"""

from dataclasses import dataclass, field

# Token types (the engine's numbers are not needed here, only the classes).
EOF, NUMBER, STRING, BOOL, PUNCT, RESOURCE, PARAM, VALUE, INCLUDE = range(9)

# The engine's keyword table, in its search order ("FontX" before "Font").
KEYWORDS = [
    ("=", PUNCT), (":", PUNCT), (",", PUNCT), ("{", PUNCT), ("}", PUNCT),
    ("true", BOOL), ("false", BOOL),
    ("Include", INCLUDE),
    ("Resource", RESOURCE), ("Texture", RESOURCE), ("Sound", RESOURCE),
    ("Music", RESOURCE), ("Stream", RESOURCE), ("Target", RESOURCE),
    ("Sprite", RESOURCE), ("Animation", RESOURCE), ("FontX", RESOURCE),
    ("Font", RESOURCE), ("Particle", RESOURCE), ("Distortion", RESOURCE),
    ("StringTable", RESOURCE),
    ("filename", PARAM), ("resgroup", PARAM), ("mipmap", PARAM), ("amplify", PARAM),
    ("size", PARAM), ("wrapping", PARAM), ("zbuffer", PARAM), ("texture", PARAM),
    ("rect", PARAM), ("hotspot", PARAM), ("position", PARAM), ("blendmode", PARAM),
    ("color", PARAM), ("zorder", PARAM), ("flip", PARAM), ("scale", PARAM),
    ("proportion", PARAM), ("rotation", PARAM), ("frames", PARAM), ("fps", PARAM),
    ("mode", PARAM), ("tracking", PARAM), ("spacing", PARAM), ("sprite", PARAM),
    ("mesh", PARAM),
    ("COLORMUL", VALUE), ("COLORADD", VALUE), ("ALPHABLEND", VALUE), ("ALPHAADD", VALUE),
    ("ZWRITE", VALUE), ("NOZWRITE", VALUE), ("FORWARD", VALUE), ("REVERSE", VALUE),
    ("PINGPONG", VALUE), ("NOPINGPONG", VALUE), ("LOOP", VALUE), ("NOLOOP", VALUE),
    ("CIRCLE", VALUE), ("RECT", VALUE), ("ALPHA", VALUE),
]

BLEND_VALUES = {"COLORMUL", "COLORADD", "ALPHABLEND", "ALPHAADD", "ZWRITE", "NOZWRITE"}
MODE_VALUES = {"FORWARD", "REVERSE", "PINGPONG", "NOPINGPONG", "LOOP", "NOLOOP"}

# Value kind of every parameter, and which parameters each resource kind takes.
PARAM_KINDS = {
    "filename": "string", "resgroup": "int", "mipmap": "bool", "size": "int",
    "wrapping": "bool", "texture": "string", "rect": "float4", "hotspot": "float2",
    "position": "float2", "blendmode": "blend", "color": "colour", "zorder": "float",
    "flip": "bool2", "scale": "float", "proportion": "float", "rotation": "float",
    "frames": "int", "fps": "float", "mode": "mode", "tracking": "float",
    "spacing": "float", "sprite": "string", "mesh": "int2",
}
_SPRITE = {"resgroup", "texture", "rect", "hotspot", "position", "blendmode", "color",
           "zorder", "flip"}
_FONT = {"resgroup", "filename", "mipmap", "blendmode", "color", "zorder", "scale",
         "proportion", "rotation", "tracking", "spacing"}
KIND_PARAMS = {
    "Resource": {"resgroup", "filename"},
    "Sound": {"resgroup", "filename"},
    "Stream": {"resgroup", "filename"},
    "StringTable": {"resgroup", "filename"},
    "Texture": {"resgroup", "filename", "mipmap"},
    "Sprite": _SPRITE,
    "Animation": _SPRITE | {"frames", "fps", "mode"},
    "Font": _FONT,
    "FontX": _FONT | {"size", "wrapping"},
    "Particle": {"resgroup", "filename", "sprite"},
    "Distortion": {"resgroup", "texture", "rect", "mesh", "blendmode", "color", "zorder"},
}

_HEX_LETTERS = set("ABCDEFabcdef")
_WORD_ENDS = set("\t\n\r ,:={}")
MAX_TOKEN = 1023


class ScriptError(Exception):
    """A script the engine would not load cleanly."""


@dataclass
class Token:
    kind: int
    text: str
    line: int


class Lexer:
    def __init__(self, text, name):
        self.text = text
        self.name = name
        self.pos = 0
        self.line = 1

    def error(self, message):
        raise ScriptError(f"{self.name}, line {self.line}: {message}")

    def next(self):
        text, n = self.text, len(self.text)
        while True:
            while self.pos < n and text[self.pos] in " \t\r\n":
                if text[self.pos] == "\n":
                    self.line += 1
                self.pos += 1
            if self.pos < n and text[self.pos] == ";":
                while self.pos < n and text[self.pos] not in "\r\n":
                    self.pos += 1
                continue
            break
        if self.pos >= n:
            return Token(EOF, "", self.line)
        start = self.pos
        c = text[start]
        if c.isdigit() or c in ".-":
            while self.pos < n and (text[self.pos].isdigit() or text[self.pos] in ".-"):
                self.pos += 1
            kind = NUMBER
            if self.pos < n and text[self.pos] in _HEX_LETTERS:
                kind = STRING
                while self.pos < n and text[self.pos] in _HEX_LETTERS:
                    self.pos += 1
            return self._cut(Token(kind, text[start:self.pos], self.line), start)
        if c == '"':
            self.pos += 1
            while self.pos < n and text[self.pos] not in '"\r\n':
                self.pos += 1
            token = Token(STRING, text[start + 1:self.pos], self.line)
            if self.pos < n and text[self.pos] == '"':
                self.pos += 1
            else:
                self.error(f"unterminated quoted string {token.text!r}")
            if len(token.text) > MAX_TOKEN:
                self.error("quoted string longer than 1023 characters")
            return token
        for word, kind in KEYWORDS:
            if text.startswith(word, start):
                self.pos += len(word)
                return Token(kind, word, self.line)
        while self.pos < n and text[self.pos] not in _WORD_ENDS:
            self.pos += 1
        return self._cut(Token(STRING, text[start:self.pos], self.line), start)

    def _cut(self, token, start):
        if len(token.text) > MAX_TOKEN:
            self.error("token longer than 1023 characters")
        return token


@dataclass
class Resource:
    kind: str
    name: str
    script: str
    line: int
    params: dict = field(default_factory=dict)


class Registry:
    """The resources of one load: a script and everything it includes."""

    def __init__(self):
        self.resources = {}   # (kind, name) -> Resource, with inherited values
        self.scripts = []     # every script parsed, in order
        self.order = []       # resources in declaration order

    def get(self, kind, name):
        return self.resources.get((kind, name))


def _number(token, lexer, integer=False):
    if token.kind != NUMBER:
        lexer.error(f"number expected, {token.text!r} found")
    try:
        return int(token.text) if integer else float(token.text)
    except ValueError:
        lexer.error(f"malformed number {token.text!r}")


def _separator(lexer):
    token = lexer.next()
    if token.text not in ("=", ",", ":"):
        # The engine skips this token unseen; a missing "=" would swallow the value.
        lexer.error(f"'=' expected, {token.text!r} found")


def _read_value(lexer, kind):
    if kind == "string":
        token = lexer.next()
        if token.kind not in (STRING, NUMBER):
            lexer.error(f"text expected, {token.text or '<EOF>'!r} found")
        if len(token.text) > 127:
            lexer.error(f"name longer than 127 characters: {token.text!r}")
        return token.text
    if kind in ("int", "float"):
        return _number(lexer.next(), lexer, kind == "int")
    if kind == "bool":
        token = lexer.next()
        if token.kind != BOOL:
            lexer.error(f"true or false expected, {token.text!r} found")
        return token.text == "true"
    if kind == "colour":
        token = lexer.next()
        digits = token.text
        if len(digits) != 8 or any(ch not in "0123456789ABCDEFabcdef" for ch in digits):
            lexer.error(f"colour of eight hex digits (AARRGGBB) expected, {digits!r} found")
        return int(digits, 16)
    count = {"float2": 2, "float4": 4, "int2": 2, "bool2": 2}.get(kind)
    if count:
        inner = {"float2": "float", "float4": "float", "int2": "int", "bool2": "bool"}[kind]
        values = [_read_value(lexer, inner)]
        for _ in range(count - 1):
            token = lexer.next()
            if token.text != ",":
                lexer.error(f"',' expected between values, {token.text!r} found")
            values.append(_read_value(lexer, inner))
        return tuple(values)
    raise AssertionError(kind)


def _read_flags(lexer, allowed, word):
    """A flag list after its keyword and first separator: VALUE (, VALUE)*."""
    flags = []
    while True:
        token = lexer.next()
        if token.kind != VALUE or token.text not in allowed:
            lexer.error(f"unsupported {word} value {token.text!r}")
        flags.append(token.text)
        save = (lexer.pos, lexer.line)
        following = lexer.next()
        if following.text not in ("=", ","):
            lexer.pos, lexer.line = save
            return flags


def _apply_blend(word, flags):
    for flag in flags:
        word = {"COLORMUL": word & ~1, "COLORADD": word | 1, "ALPHABLEND": word | 2,
                "ALPHAADD": word & ~2, "ZWRITE": word | 4, "NOZWRITE": word & ~4}[flag]
    return word


def _apply_mode(word, flags):
    for flag in flags:
        word = {"FORWARD": word & ~1, "REVERSE": word | 1, "PINGPONG": word | 2,
                "NOPINGPONG": word & ~2, "LOOP": word | 4, "NOLOOP": word & ~4}[flag]
    return word


DEFAULTS = {"blendmode": 2, "mode": 4, "color": 0xFFFFFFFF, "zorder": 0.5, "frames": 1,
            "fps": 12.0, "size": 10, "scale": 1.0, "proportion": 1.0, "rotation": 0.0,
            "tracking": 0.0, "spacing": 1.0, "wrapping": True, "rect": (0.0, 0.0, 0.0, 0.0),
            "hotspot": (0.0, 0.0), "position": (0.0, 0.0), "flip": (False, False),
            "resgroup": 0, "mesh": (0, 2), "mipmap": False}


def parse(name, load, registry=None):
    """Parses script `name` (and its includes) into a Registry.

    `load` maps a script name to its text, or None when there is no such file.
    Raises ScriptError on anything the engine would report or misread.
    """
    registry = registry if registry is not None else Registry()
    _parse_into(name, load, registry, including=None)
    return registry


def _parse_into(name, load, registry, including):
    if name in registry.scripts:
        raise ScriptError(f"{including}: script {name} is included twice (or includes itself)")
    text = load(name)
    if text is None:
        where = f"{including}: " if including else ""
        raise ScriptError(f"{where}script {name} not found")
    registry.scripts.append(name)
    lexer = Lexer(text, name)
    while True:
        token = lexer.next()
        if token.kind == EOF:
            return
        if token.kind == INCLUDE:
            target = lexer.next()
            if target.kind not in (STRING, NUMBER):
                lexer.error(f"script name expected after Include, {target.text!r} found")
            _parse_into(target.text, load, registry, including=f"{name}, line {lexer.line}")
            continue
        if token.kind != RESOURCE:
            lexer.error(f"unrecognized resource specificator {token.text!r}")
        if token.text not in KIND_PARAMS:
            lexer.error(f"{token.text} resources are not supported by the engine")
        _parse_block(token.text, lexer, registry, name)


def _parse_block(kind, lexer, registry, script):
    name_token = lexer.next()
    if name_token.kind not in (STRING, NUMBER) or not name_token.text:
        lexer.error(f"resource name expected, {name_token.text or '<EOF>'!r} found "
                    "(a name that begins with a keyword must be quoted)")
    name = name_token.text
    if len(name) > 127:
        lexer.error(f"resource name longer than 127 characters: {name!r}")
    if registry.get(kind, name):
        lexer.error(f"Resource {name} of the same type already has been defined.")
    resource = Resource(kind, name, script, name_token.line)
    token = lexer.next()
    if token.text == ":":
        base_name = lexer.next().text
        base = registry.get(kind, base_name)
        if base is None:
            lexer.error(f"Base resource {base_name} is not defined.")
        resource.params = dict(base.params)
        token = lexer.next()
    if token.text != "{":
        lexer.error(f"Illegal resource syntax, {token.text or '<EOF>'!r} found; '{{' expected.")
    seen = set()
    while True:
        token = lexer.next()
        if token.text == "}":
            break
        if token.kind in (EOF, RESOURCE, INCLUDE):
            lexer.error(f"'}}' missed, {token.text or '<EOF>'!r} encountered.")
        if token.kind != PARAM or token.text not in KIND_PARAMS[kind]:
            lexer.error(f"Unsupported resource parameter {token.text!r} in {kind} {name}.")
        param = token.text
        if param in seen:
            lexer.error(f"parameter {param} given twice in {kind} {name}")
        seen.add(param)
        _separator(lexer)
        value_kind = PARAM_KINDS[param]
        if value_kind == "blend":
            start = resource.params.get(param, DEFAULTS["blendmode"])
            resource.params[param] = _apply_blend(start, _read_flags(lexer, BLEND_VALUES, param))
        elif value_kind == "mode":
            start = resource.params.get(param, DEFAULTS["mode"])
            resource.params[param] = _apply_mode(start, _read_flags(lexer, MODE_VALUES, param))
        else:
            resource.params[param] = _read_value(lexer, value_kind)
    registry.resources[(kind, name)] = resource
    registry.order.append(resource)


def value(resource, param):
    """A parameter as the engine would use it: given, inherited or default."""
    if param in resource.params:
        return resource.params[param]
    if param in ("filename", "texture", "sprite"):
        return ""
    return DEFAULTS[param]


def animation_frames(x, y, w, h, frames, image_width):
    """Pixel rectangles of every frame, laid out the way the engine steps them:
    left to right from the first frame, continuing at x 0 on the rows below."""
    rects = []
    cols = int(image_width / w) if w > 0 else 0
    for n in range(frames):
        fx, fy = x + w * n, y
        if fx > image_width - w and cols > 0:
            m = n - int((image_width - x) / w)
            fx = w * (m % cols)
            fy = y + (m // cols + 1) * h
        rects.append((fx, fy, w, h))
    return rects
