"""Generated raw gamebooks for the differential run.

The same kinds of book as the benchmarks make (bench/book_generators.cpp):
one realistic book and books shaped to push one stage of the conversion to
its worst case.  Every book is Windows-1252 bytes with CR LF line ends and a
pure function of its kind and size, so both sides of a run and every later
run read the same bytes.  The size is a target: a book stops at the first
line or paragraph boundary at or after it.
"""

CRLF = b"\r\n"
MASK = (1 << 64) - 1


class Rng:
    """SplitMix64, as the benchmarks use: small and the same everywhere."""

    def __init__(self, seed):
        self.state = seed & MASK

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def below(self, n):
        return 0 if n == 0 else self.next() % n

    def between(self, lo, hi):
        return lo + self.below(hi - lo + 1)

    def percent(self, p):
        return self.below(100) < p

    def pick(self, items):
        return items[self.below(len(items))]


WORDS = [w.encode("cp1252") for w in (
    "the a you your of and to in it is dark old stone door corridor torch shadow wind cold long "
    "walk along under over quietly ahead behind left right wall sword shield pack gold pieces key "
    "lantern stairs cellar tower hear see feel smell strange noise from beyond narrow passage "
    "you\u2019re can\u2019t it\u2019s don\u2019t there here then slowly guard castle forest river "
    "bridge village merchant wizard ancient rune map rope").split()]

ACCENTED_WORDS = [w.encode("cp1252") for w in (
    "caf\u00e9", "na\u00efve", "fa\u00e7ade", "r\u00f4le", "\u00e9lan", "c\u0153ur", "\u00c6ther",
    "se\u00f1or", "Zo\u00eb", "d\u00e9j\u00e0", "Fran\u00e7ois", "\u00c9lodie", "gar\u00e7on",
    "M\u00fcller", "\u0160koda", "ma\u00f1ana", "\u00d8resund", "stra\u00dfe", "\u0153uvre",
    "\u00c0 la carte")]

ENEMIES = [w.encode("cp1252") for w in (
    "GOBLIN", "ORC", "CAVE TROLL", "SKELETON", "GIANT RAT", "BANDIT", "Second ORC", "First GOBLIN",
    "WEREWOLF", "SEA SERPENT", "D\u00c9MON", "HOBGOBLIN", "MARSH GHOUL", "Third BANDIT")]

SENTENCE_ENDS = [b".", b".", b".", b"!", b"?", b"\x85"]


def num(n):
    return str(n).encode()


def word(out, rng):
    out += rng.pick(ACCENTED_WORDS) if rng.percent(4) else rng.pick(WORDS)


def sentence(out, rng):
    """One sentence and a blank; sometimes in typographic quotes or guillemets."""
    quote = rng.below(20)
    if quote == 0:
        out += b"\x93"
    if quote == 1:
        out += b"\xab\xa0"
    for i in range(rng.between(6, 18)):
        if i == 0:
            first = bytearray()
            word(first, rng)
            out += first[:1].upper() + first[1:]
        else:
            out += b", " if rng.percent(8) else b" "
            if rng.percent(2):
                out += b"\x96 "
            word(out, rng)
    out += rng.pick(SENTENCE_ENDS)
    if quote == 0:
        out += b"\x94"
    if quote == 1:
        out += b"\xa0\xbb"
    out += b" "


def prose_line(out, rng, sentences):
    if rng.percent(5):
        out += b"\t"
    for _ in range(sentences):
        sentence(out, rng)
    del out[-1]
    out += CRLF


FIGHT_FORMS = [b"%s SKILL %s STAMINA %s", b"%s SKILL: %s STAMINA: %s", b"%s  SKILL  %s\tSTAMINA  %s ",
               b"%s SKILL %s STAMINA :%s"]


def one_line_fight(out, rng):
    name = rng.pick(ENEMIES)
    skill, stamina = num(rng.between(3, 12)), num(rng.between(2, 24))
    out += FIGHT_FORMS[rng.below(len(FIGHT_FORMS))] % (name, skill, stamina) + CRLF


def target(rng, highest, step):
    return num(1 + step * rng.below(highest // step))


def choice(out, rng, highest, step):
    form = rng.below(3)
    if form == 0:
        a = target(rng, highest, step)
        b = target(rng, highest, step)
        out += b"If you wish to open the door, turn to " + a + b". If you would rather go back, turn to " + b + b"."
    elif form == 1:
        out += b"Turn to " + target(rng, highest, step) + b"."
    else:
        a = target(rng, highest, step)
        b = target(rng, highest, step)
        out += b"Will you fight (turn to " + a + b") or flee (turn to " + b + b")?"
    out += CRLF


def realistic_paragraph(out, rng, n, highest, step):
    out += num(n) + CRLF
    for _ in range(rng.between(1, 3)):
        prose_line(out, rng, rng.between(2, 6))
        out += CRLF
    event = rng.below(100)
    if event < 12:
        one_line_fight(out, rng)
        out += b"If you win, turn to " + target(rng, highest, step) + b"." + CRLF
    elif event < 16:
        out += b"SKILL STAMINA" + CRLF
        for _ in range(rng.between(2, 4)):
            out += rng.pick(ENEMIES) + b" " + num(rng.between(3, 12)) + b" " + num(rng.between(2, 24)) + CRLF
        out += CRLF
    elif event < 26:
        lucky = target(rng, highest, step)
        unlucky = target(rng, highest, step)
        out += b"Test your Luck. If you are Lucky, turn to " + lucky + b". If you are Unlucky, turn to " + unlucky + b"." + CRLF
    elif event < 29:
        out += b"You lose 1 SKI-LL point and 2 STAMI-NA points; your STAMINA : now " + num(rng.between(1, 20)) + b"." + CRLF
    if rng.percent(3):
        out += b"Your adventure ends here." + CRLF
    else:
        choice(out, rng, highest, step)
    out += CRLF


def intro(out, rng, title):
    out += title + b"\r\n\r\nBACKGROUND\r\n\r\n"
    for _ in range(6):
        prose_line(out, rng, rng.between(3, 8))
        out += CRLF
    out += b"Now turn to 1.\r\n\r\n"


def estimated_paragraphs(size, per_paragraph):
    return max(20, size // per_paragraph)


def realistic(rng, size, pictures):
    out = bytearray()
    intro(out, rng, b"THE TOWER OF A THOUSAND DOORS")
    highest = estimated_paragraphs(size, 760)
    n = 1
    while len(out) < size:
        realistic_paragraph(out, rng, n, highest, 1)
        if n % 16 == 5:
            pictures.append(n)
        n += 1
    return out


def odd_paragraphs(rng, size, pictures):
    out = bytearray()
    intro(out, rng, b"THE BOOK OF ODD NUMBERS")
    highest = 2 * estimated_paragraphs(size, 760)
    n = 1
    while len(out) < size:
        realistic_paragraph(out, rng, n, highest, 2)
        n += 2
    return out


def lines(size, title, per_paragraph, line):
    """Lines from `line` up to the size, a number line every `per_paragraph` lines."""
    out = bytearray(title + CRLF)
    n = k = 0
    while len(out) < size:
        if k % per_paragraph == 0:
            n += 1
            out += num(n) + CRLF
        line(out)
        k += 1
    return out


def fight_lines(rng, size, pictures):
    def line(out):
        if rng.percent(10):
            out += b"Add 1 point of SKILL and 2 points of STAMINA." + CRLF  # the words, but no fight
        else:
            one_line_fight(out, rng)
    return lines(size, b"A BOOK OF FIGHTS", 20, line)


def luck_dense(rng, size, pictures):
    pieces = [b"Test your Luck", b"TEST YOUR LUCK", b"test your luck", b"tEsT yOuR lUcK", b"Test your Luck!",
              b"test your lucky", b"test your", b"Test you Luck", b"testyourluck"]

    def line(out):
        out += b". ".join(rng.pick(pieces) for _ in range(rng.between(4, 12))) + CRLF
    return lines(size, b"A BOOK OF LUCK", 15, line)


# Name, skill and stamina; the plain form is the most frequent.
ROW_FORMS = [
    b"%s\t%s\t%s",    # tabs between the fields
    b"%s  %s   %s",    # runs of blanks
    b"%s %s%.0s",      # two fields: stays text
    b"%s 0%s 0%s",     # scores that the name keeps
    b"%s %s 0%.0s",    # a zero score: no fight
] + [b"%s %s %s"] * 5


def table_row(out, rng):
    name = rng.pick(ENEMIES)
    skill, stamina = num(rng.between(1, 12)), num(rng.between(1, 24))
    out += ROW_FORMS[rng.below(len(ROW_FORMS))] % (name, skill, stamina) + CRLF


def enemy_tables(rng, size, pictures):
    out = bytearray(b"A BOOK OF ARMIES" + CRLF)
    n = 1
    while len(out) < size:
        out += num(n) + CRLF + b"You face an army." + CRLF
        out += (b"SKILL STAMINA" if n % 2 else b"Skill Stamina") + CRLF
        rows = 0
        while rows < 100000 and len(out) < size:
            table_row(out, rng)
            rows += 1
        if n % 3:
            out += CRLF  # otherwise the next number line ends the table
        n += 1
    return out


def one_line_words(rng, size, pictures):
    out = bytearray()
    while len(out) < size:
        if out:
            out += b" "
        if rng.percent(1):
            out += b"turn to " + num(rng.between(1, 400))
        else:
            word(out, rng)
    return out


def one_line_unbroken(rng, size, pictures):
    return bytearray(ord("a") + rng.below(26) for _ in range(size))


def run_length(rng, max_log2):
    """Lengths over many orders of magnitude: mostly short, some long."""
    bits = rng.between(1, max_log2)
    return rng.between(1 << (bits - 1), 1 << bits)


def blank_runs(rng, size, pictures):
    def line(out):
        form = rng.below(9)
        if form == 0:
            out += b"word" + b" " * run_length(rng, 16) + b"word" + CRLF
        elif form == 1:
            out += CRLF * run_length(rng, 12)
        elif form == 2:
            out += b" \r\n" * run_length(rng, 10)
        elif form == 3:
            out += b"tab" + b"\t" * run_length(rng, 12) + b"bed" + CRLF
        elif form == 4:
            out += b"no" + b"\xa0" * run_length(rng, 12) + b"break" + CRLF
        elif form == 5:
            out += b" \t\xa0 " * run_length(rng, 10) + CRLF
        elif form == 6:
            out += b"cr" + b"\r" * run_length(rng, 8) + CRLF  # lone CRs stay
        elif form == 7:
            out += b"\r\n\r\n   \r\n\t\r\n" * run_length(rng, 10)
        else:
            prose_line(out, rng, rng.between(1, 3))
    return lines(size, b"A BOOK OF EMPTINESS", 12, line)


def dense_gotos(rng, size, pictures):
    highest = estimated_paragraphs(size, 20 * 60)
    state = {"next": 1}

    def number():
        state["next"] = state["next"] % highest + 1
        return num(state["next"])

    def line(out):
        count = rng.between(8, 24)
        form = rng.below(4)
        for i in range(count):
            if form == 0:
                out += b"to" + number()  # no blank: "to1to2"
            elif form == 1:
                out += (b", or to " if i else b"Turn to ") + number()
            elif form == 2:
                out += (b" into " if i else b"toto ") + number()
            else:
                out += (b" to " if i else b"to ") + number()
        out += CRLF
    return lines(size, b"A BOOK OF ROADS", 20, line)


def hyphens(rng, size, pictures):
    pieces = [b"SK-ILL", b"S-KILL", b"SKI-LL", b"SKIL-L", b"ST-AMINA", b"STA-MINA", b"STAM-INA", b"STAMI-NA",
              b"STAMIN-A", b"S-TAMINA", b"SKILLSTAMINA", b"SKILL :", b"STAMINA :", b"Sk-ill", b"SKI--LL",
              b"-SKILL-", b"well-known", b"-"]

    def line(out):
        if rng.percent(20):
            out += rng.pick(ENEMIES) + b" SK-ILL " + num(rng.between(1, 12)) + b" STAMI-NA " + num(rng.between(1, 24)) + CRLF
            return
        for i in range(rng.between(6, 16)):
            if i:
                out += b" "
            if rng.percent(70):
                out += rng.pick(pieces)
            else:
                word(out, rng)
        out += CRLF
    return lines(size, b"A BOOK OF BROKEN WORDS", 20, line)


def digits(rng, size, pictures):
    highest = estimated_paragraphs(size, 20 * 40)

    def line(out):
        form = rng.below(5)
        if form == 0:
            out += num(rng.between(1, highest)) + CRLF  # looks like a paragraph number
            return
        if form == 1:
            out += num(rng.between(1, 12)) + b" " + num(rng.between(1, 24)) + b" " + num(rng.between(1, 99)) + CRLF
            return
        for i in range(rng.between(6, 20)):
            if i:
                out += b" "
            token = rng.below(8)
            if token == 0:
                out += b"to " + num(rng.between(1, highest))
            elif token == 1:
                out += b"0" + num(rng.between(0, 999))
            elif token == 2:
                out += num(rng.between(0, 99)) + b"." + num(rng.between(0, 99))
            elif token == 3:
                out += b"-" + num(rng.between(1, 9999))
            elif token == 4:
                out += b"x" + num(rng.between(0, 9)) + b"y" + num(rng.between(0, 9))
            else:
                out += num(rng.between(0, 99999))
        out += CRLF
    return lines(size, b"1 2 3 4 5 6 7 8 9 0", 20, line)


def counting(rng, size, pictures):
    """Only number lines, 1, 2, 3 ...: every line opens a paragraph."""
    out = bytearray()
    n = 0
    while len(out) < size:
        n += 1
        out += num(n) + CRLF
    return out


# In the benchmarks' order, which also gives each kind its seed.
KINDS = [
    ("realistic", realistic), ("fight_lines", fight_lines), ("luck_dense", luck_dense),
    ("enemy_tables", enemy_tables), ("one_line_words", one_line_words), ("one_line_unbroken", one_line_unbroken),
    ("blank_runs", blank_runs), ("dense_gotos", dense_gotos), ("odd_paragraphs", odd_paragraphs),
    ("hyphens", hyphens), ("digits", digits), ("counting", counting),
]


def generate(kind, size):
    """(book bytes, paragraphs that get a picture) for a kind named in KINDS."""
    for index, (name, make) in enumerate(KINDS):
        if name == kind:
            pictures = []
            return bytes(make(Rng(0x7A1E5EED + index), size, pictures)), pictures
    raise KeyError(kind)


def bitmap(seed):
    """A valid 84 x 48 monochrome Windows bitmap whose pixels depend on the seed."""
    header_size, pixel_bytes = 14 + 40 + 8, 12 * 48

    def le(value, size):
        return value.to_bytes(size, "little")

    out = b"BM" + le(header_size + pixel_bytes, 4) + le(0, 4) + le(header_size, 4)
    out += le(40, 4) + le(84, 4) + le(48, 4) + le(1, 2) + le(1, 2) + le(0, 4) + le(pixel_bytes, 4)
    out += le(2835, 4) + le(2835, 4) + le(2, 4) + le(0, 4)
    out += b"\0\0\0\0\xff\xff\xff\0"
    rng = Rng(seed)
    return out + bytes(rng.below(256) for _ in range(pixel_bytes))
