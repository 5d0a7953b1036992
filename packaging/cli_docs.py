#!/usr/bin/env python3
"""Writes the manual pages and the bash completion of an installed Talewright.

The command line program's own help is the source of every command and option:
this script runs `talewright-cli --help` and `talewright-cli COMMAND --help`,
reads the help's layout and writes

  talewright-cli.1   one section per command, with its options, from
                     talewright-cli.1.in (the prose around them, in roff)
  talewright.1       the window's page, from talewright.1.in
  talewright-cli     the bash completion: the commands, the options of each,
                     the values of every option with a fixed set of them,
                     files and folders where an option takes one.

Usage: cli_docs.py TALEWRIGHT_CLI VERSION SOURCE_FOLDER OUTPUT_FOLDER
"""
import pathlib
import re
import subprocess
import sys

# What the value of an option is, which the help does not say: those named here
# complete as files or folders.  Every name must be an option of some command.
FILE_OPTIONS = {"--language-file", "--replacements", "--preview", "--output"}
FOLDER_OPTIONS = {"--output-dir"}

DESCRIPTION_COLUMN = 30


class Option:
    def __init__(self, names, value, default, excludes, text):
        self.names = names          # ["-o", "--output"]
        self.value = value          # "TEXT", "INT" or None for a switch
        self.choices = []           # the values of a {a,b,c} set
        self.range = None           # (low, high) of an INT in [low - high]
        self.default = default
        self.excludes = excludes
        self.text = text
        if value:
            # "TEXT", "TEXT:{a,b}", "INT:INT in [0 - 9]" or "INT:POSITIVE".
            match = re.fullmatch(r"(\w+)(?::\{(.*)\})?(?::\w+ in \[(\S+) - (\S+)\])?(?::([A-Z]+))?", value)
            if not match:
                raise SystemExit(f"cli_docs: cannot read the value {value!r} of {names}")
            self.value = match.group(1)
            if match.group(2):
                self.choices = match.group(2).split(",")
            if match.group(3):
                self.range = (match.group(3), match.group(4))
            elif match.group(5) == "POSITIVE":
                self.range = ("1", None)
            elif match.group(5) == "NONNEGATIVE":
                self.range = ("0", None)

    @property
    def long_name(self):
        return self.names[-1]


class Command:
    def __init__(self, name, summary, usage, positionals, options):
        self.name = name
        self.summary = summary
        self.usage = usage
        self.positionals = positionals  # [(name, text)]
        self.options = options


def run_help(cli, *command):
    result = subprocess.run([cli, *command, "--help"], capture_output=True, text=True, encoding="utf-8")
    if result.returncode != 0 or not result.stdout.strip():
        raise SystemExit(f"cli_docs: {' '.join([cli, *command, '--help'])} failed: {result.stderr.strip()}")
    return result.stdout.splitlines()


def sections(lines):
    """The help's first line, its usage and its blocks by heading ("Options:" ...)."""
    summary, usage, blocks, current = lines[0].strip(), "", {}, None
    for line in lines[1:]:
        if line.startswith("Usage: "):
            usage = re.sub(r"^\S*talewright-cli", "talewright-cli", line[len("Usage: "):].strip())
        elif line.endswith(":") and not line.startswith(" "):
            current = blocks.setdefault(line[:-1], [])
        elif line.strip() and current is not None:
            current.append(line)
    return summary, usage, blocks


def entries(block):
    """(head, text) pairs of a block: the text follows the head in its column,
    or on the next line, indented to that column, when the head is too long."""
    result = []
    indent = " " * DESCRIPTION_COLUMN
    for number, line in enumerate(block):
        if line.startswith(indent):
            if not result:
                raise SystemExit(f"cli_docs: a help text with no option: {line.strip()!r}")
            result[-1][1] = (result[-1][1] + " " + line.strip()).strip()
        elif number + 1 < len(block) and block[number + 1].startswith(indent):
            result.append([line.strip(), ""])
        else:
            result.append([line[:DESCRIPTION_COLUMN].strip(), line[DESCRIPTION_COLUMN:].strip()])
    return result


def parse_option(head, text):
    excludes = []
    if " Excludes: " in head:
        head, _, rest = head.partition(" Excludes: ")
        excludes = rest.split()
    names, _, value = head.partition(" ")
    default = None
    if "=" in value:
        value, default = value.rsplit("=", 1)
    return Option(names.split(","), value or None, default, excludes, text)


def read_command(cli, name):
    summary, usage, blocks = sections(run_help(cli, name))
    positionals = [(head.split()[0], text) for head, text in entries(blocks.get("Positionals", []))]
    options = [parse_option(head, text) for head, text in entries(blocks.get("Options", []))]
    return Command(name, summary, usage, positionals, options)


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    text = "".join(c if ord(c) < 128 else f"\\[u{ord(c):04X}]" for c in text)
    return re.sub(r"^([.'])", r"\\&\1", text)


def option_page(option):
    value = ""
    if option.choices:
        value = " " + "|".join(f"\\fB{roff(c)}\\fR" for c in option.choices)
    elif option.value:
        value = f" \\fI{option.value}\\fR"
    names = ", ".join(f"\\fB{roff(n)}\\fR" for n in option.names)
    text = option.text.rstrip(".")
    notes = []
    if option.range and option.range[1] is None:
        notes.append(f"{option.range[0]} or more")
    elif option.range and f"{option.range[0]} to {option.range[1]}" not in text:
        notes.append(f"from {option.range[0]} to {option.range[1]}")
    if option.default is not None:
        notes.append(f"default: {option.default}")
    if option.excludes:
        notes.append("not with " + ", ".join(option.excludes))
    if notes:
        text += " (" + "; ".join(notes) + ")"
    return f".TP\n{names}{value}\n{roff(text)}.\n"


def command_page(command):
    page = [f'.SH "{command.name.upper()}"\n', f".B {roff(command.usage)}\n", ".PP\n", f"{roff(command.summary)}.\n"]
    for name, text in command.positionals:
        page.append(f".TP\n\\fI{roff(name)}\\fR\n{roff(text)}.\n")
    for option in command.options:
        page.append(option_page(option))
    return "".join(page)


def completion(commands, top_options):
    known = {o.long_name for c in commands for o in c.options} | {n for c in commands for o in c.options for n in o.names}
    missing = (FILE_OPTIONS | FOLDER_OPTIONS) - known
    if missing:
        raise SystemExit(f"cli_docs: no command has the option(s) {', '.join(sorted(missing))}")
    names = " ".join(c.name for c in commands)
    lines = [
        "# bash completion for talewright-cli, made from its --help by cli_docs.py",
        "_talewright_cli()",
        "{",
        "    local cur prev words cword",
        "    _init_completion || return",
        "",
        "    local command='' i",
        "    for ((i = 1; i < cword; i++)); do",
        "        case ${words[i]} in",
        f"            {'|'.join(c.name for c in commands)}) command=${{words[i]}}; break ;;",
        "        esac",
        "    done",
        "    if [[ -z $command ]]; then",
        f"        COMPREPLY=($(compgen -W '{names} {' '.join(n for o in top_options for n in o.names)}' -- \"$cur\"))",
        "        return",
        "    fi",
        "",
        "    case $command in",
    ]
    for command in commands:
        lines.append(f"        {command.name})")
        lines.append("            case $prev in")
        for option in command.options:
            if not option.value:
                continue
            pattern = "|".join(option.names)
            if option.choices:
                action = f"COMPREPLY=($(compgen -W '{' '.join(option.choices)}' -- \"$cur\"))"
            elif set(option.names) & FILE_OPTIONS:
                action = "_filedir"
            elif set(option.names) & FOLDER_OPTIONS:
                action = "_filedir -d"
            else:
                action = ":"
            lines.append(f"                {pattern}) {action}; return ;;")
        lines.append("            esac")
        switches = " ".join(n for o in command.options for n in o.names)
        lines.append("            if [[ $cur == -* ]]; then")
        lines.append(f"                COMPREPLY=($(compgen -W '{switches}' -- \"$cur\"))")
        if command.positionals:
            lines.append("            else")
            lines.append("                _filedir")
        lines.append("            fi")
        lines.append("            ;;")
    lines += ["    esac", "} &&", "    complete -F _talewright_cli talewright-cli", ""]
    return "\n".join(lines)


def main():
    if len(sys.argv) != 5:
        raise SystemExit(__doc__.strip().splitlines()[-1])
    cli, version, source, output = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    summary, _, blocks = sections(run_help(cli))
    top_options = [parse_option(head, text) for head, text in entries(blocks.get("Options", []))]
    names = [head for head, _ in entries(blocks.get("Subcommands", []))]
    if not names:
        raise SystemExit("cli_docs: the help names no command")
    commands = [read_command(cli, name) for name in names]

    output.mkdir(parents=True, exist_ok=True)
    fill = {
        "@VERSION@": version,
        "@SUMMARY@": roff(summary.split(": ", 1)[-1].rstrip(".")),
        "@SYNOPSIS@": "".join(f".br\n.B {roff(c.usage)}\n" for c in commands),
        "@COMMANDS@": "".join(command_page(c) for c in commands),
        "@OPTIONS@": "".join(option_page(o) for o in top_options),
    }
    for page in ("talewright-cli.1", "talewright.1"):
        text = (source / f"{page}.in").read_text(encoding="utf-8")
        for key, value in fill.items():
            text = text.replace(key, value.rstrip("\n"))
        leftover = re.findall(r"@[A-Z]+@", text)
        if leftover:
            raise SystemExit(f"cli_docs: {page}.in has unknown fields {leftover}")
        (output / page).write_text(text, encoding="utf-8")
    (output / "talewright-cli").write_text(completion(commands, top_options), encoding="utf-8")


if __name__ == "__main__":
    main()
