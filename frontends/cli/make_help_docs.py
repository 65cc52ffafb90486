"""Writes vort's man page and its bash, zsh and fish completions from its
own help text.

Usage: make_help_docs.py VORT MAN_PAGE BASH ZSH FISH

Runs VORT --help, VORT --version and VORT COMMAND --help for every command
the help lists, and turns what they print into a roff man page and three
completion files, so that all of them always say what the program says.
"""

import re
import subprocess
import sys

# The files a command line names, by the positional argument's name in the
# help: (description, extensions in any case; None for folders only).
POSITIONALS = {"FILE": ("capture", ["ex"]), "LIBRARY": ("library", ["$lb"]),
               "DIR": ("folder", None)}
# What an option's value names, by its name in the help: the extensions of
# its files ([] for any file, None for folders only).
OPTION_VALUES = {"DIR": None, "OUT": [], "SF": ["sf2", "sf3"]}

# The files vort reads and writes, for the man page.
FILES = [
    ("FILE.EX", "A capture: a song capture, or an all-pattern capture of "
                "one section's patterns. Its extension may be in any case."),
    ("FILE.MID, FILE.SLG", "What vort convert writes: the Standard MIDI File "
                           "and its text form, beside the capture or in the "
                           "folder given with -o."),
    ("Intro.$LB, Normal.$LB, Vari.$LB, Fill1.$LB, Fill2.$LB, Ending.$LB, "
     "User.$LB", "The pattern libraries a song's accompaniment plays, looked "
                 "for in the folder given with -l, else in the capture's "
                 "folder when it holds any of them, else in the current "
                 "folder. vort library NAME.EX builds NAME.$LB."),
    ("FILE.musicxml, FILE.cho, FILE.ireal.txt", "The lead sheets of vort "
                                                "sheet."),
    ("FILE.WAV", "The audio of vort render."),
    (".NAME.<16 hex digits>.tmp", "A result being written, in the result's "
                                  "folder; it takes the result's name once "
                                  "whole. Only a run that was killed leaves "
                                  "one behind: vort clean removes those."),
    ("vort-info.schema.json", "The JSON schema of vort info --json and vort "
                              "patterns --json, installed with the "
                              "documentation."),
]

SEE_ALSO = ["vortan", "patbank", "VORTANW"]

# "vort help [COMMAND]", which the help lists as no command of its own.
HELP_WORD = ("help", "Show the help of vort or of a command")


def run(program, *args):
    return subprocess.run([program, *args], check=True, capture_output=True,
                          text=True).stdout


def sections(text):
    """The help text split into its parts: "description", "usage", the
    headed lists ("Positionals", "Options", "Subcommands", "Examples",
    "Exit status") and "footer", each a list of lines."""
    parts = {"description": [], "footer": []}
    current = "description"
    for line in text.splitlines():
        heading = re.fullmatch(r"([A-Z][a-z]*(?: [a-z]+)*):", line)
        if line.startswith("Usage: "):
            parts["usage"] = line[len("Usage: "):]
            current = "after usage"
        elif heading:
            current = heading.group(1)
            parts[current] = []
        elif current == "after usage" and line:
            continue
        elif current not in ("description", "after usage") and line and \
                not line.startswith("  "):
            current = "footer"
            parts["footer"].append(line)
        else:
            parts.setdefault(current, []).append(line)
    return parts


def paragraphs(lines):
    """Lines as the paragraphs they wrap, blank lines between them."""
    found, words = [], []
    for line in lines or []:
        if line.strip():
            words.append(line.strip())
        elif words:
            found.append(" ".join(words))
            words = []
    if words:
        found.append(" ".join(words))
    return found


def entries(lines):
    """(name, description) of each entry of a headed list; an entry may go
    on over indented lines."""
    found = []
    for line in lines or []:
        if not line.strip():
            continue
        match = re.match(r"  (\S.*?)(?:\s{2,}(\S.*))?$", line)
        if line.startswith("      ") and found:
            name, text = found[-1]
            found[-1] = (name, (text + " " + line.strip()).strip())
        elif match:
            found.append((match.group(1), match.group(2) or ""))
    return found


class Option:
    """One entry of an Options list: "-o,--output DIR", "--midi
    FORM:{exact,daw}", "-q,--quiet Excludes: --verbose", "--mute PART ..."."""

    def __init__(self, entry, text):
        words = entry.split()
        self.flags = [w for w in words[0].split(",") if w.startswith("-")]
        self.text = text
        value = words[1] if len(words) > 1 and not words[1].endswith(":") \
            else ""
        self.value = value.split(":")[0]
        choices = re.search(r"\{([^}]*)\}", value)
        self.choices = choices.group(1).split(",") if choices else None
        self.repeats = words[-1] == "..."


class Positional:
    """The positional argument of a command: "FILE ... REQUIRED"."""

    def __init__(self, entry, text):
        words = entry.split()
        self.name = words[0]
        self.repeats = "..." in words
        what, extensions = POSITIONALS.get(self.name, ("file", []))
        if extensions and "MIDI file" in text:
            what, extensions = "song", extensions + ["mid", "midi"]
        self.what, self.extensions = what, extensions


class Command:
    def __init__(self, name, parts):
        self.name = name
        self.parts = parts
        self.options = [Option(e, t) for e, t in entries(parts.get("Options"))]
        found = [Positional(e, t) for e, t in entries(parts.get("Positionals"))]
        self.positional = found[0] if found else None


def short(text):
    """A description for a completion menu: its first clause when that says
    enough, at most about 70 characters."""
    depth = 0
    for i, c in enumerate(text):
        depth += {"(": 1, ")": -1}.get(c, 0)
        if depth == 0 and text.startswith((": ", "; "), i) and i >= 24:
            text = text[:i]
            break
    if len(text) > 70:
        text = text[:67].rsplit(" ", 1)[0] + "..."
    return text


# The man page.

def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text, flags=re.M)


def man_page(version, main, commands):
    description = " ".join(paragraphs(main["description"]))
    lines = [
        f'.TH VORT 1 "" "{roff(version)}" "User Commands"',
        ".SH NAME",
        # "vort converts the memory dump ...: song captures ..." gives
        # "vort - converts the memory dump ...".
        "vort \\- " + roff(description.split(":")[0].split(" ", 1)[1]),
        ".SH SYNOPSIS",
    ]
    for command in commands:
        lines += [".B vort", roff(command.parts["usage"].split(" ", 1)[1]),
                  ".br"]
    lines += [".B vort", HELP_WORD[0] + " [COMMAND]"]
    lines += [".SH DESCRIPTION", roff(description)]
    lines += [".SH OPTIONS"]
    for name, text in entries(main.get("Options")):
        lines += [".TP", "\\fB" + roff(name) + "\\fR", roff(text)]
    lines += [".SH COMMANDS"]
    for command in commands:
        parts = command.parts
        lines += [f'.SS "{roff(parts["usage"])}"',
                  roff(" ".join(paragraphs(parts["description"])))]
        for heading in ("Positionals", "Options"):
            for entry, text in entries(parts.get(heading)):
                words = entry.split()
                term = "\\fB" + roff(words[0]) + "\\fR"
                if len(words) > 1:
                    term += " " + roff(" ".join(words[1:]))
                lines += [".TP", term, roff(text)]
        for paragraph in paragraphs(parts["footer"]):
            lines += [".PP", roff(paragraph)]
    lines += [".SH EXIT STATUS"]
    for status, text in entries(main.get("Exit status")):
        lines += [".TP", "\\fB" + status + "\\fR", roff(text)]
    lines += [".SH FILES"]
    for name, text in FILES:
        lines += [".TP", "\\fB" + roff(name) + "\\fR", roff(text)]
    if main.get("Examples"):
        lines += [".SH EXAMPLES"]
        for example, text in entries(main["Examples"]):
            lines += [".TP", "\\fB" + roff(example) + "\\fR", roff(text)]
    lines += [".SH NOTES"]
    for paragraph in paragraphs(main["footer"]):
        lines += [".PP", roff(paragraph)]
    lines += [".SH SEE ALSO",
              ",\n".join(f".BR {page} (1)" for page in SEE_ALSO)]
    return "\n".join(lines) + "\n"


# bash.

def bash_pattern(extensions):
    """A regular expression for names with one of the extensions, any case:
    ".*\\.([eE][xX])"."""
    def any_case(extension):
        return "".join(f"[{c.lower()}{c.upper()}]" if c.isalpha()
                       else re.escape(c) for c in extension)
    return r".*\.(" + "|".join(any_case(e) for e in extensions) + ")"


def bash_completion(top, commands):
    cases = []
    for command in commands:
        words = " ".join(f for o in command.options for f in o.flags)
        folder = " | ".join(f for o in command.options
                            if o.value == "DIR" for f in o.flags)
        positional = command.positional
        pattern = bash_pattern(positional.extensions) \
            if positional and positional.extensions else ""
        cases.append(f"""    {command.name})
      case "$prev" in
        {folder or '__none__'})
          _vort_files '' "$cur"
          return ;;
      esac
      if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "{words}" -- "$cur"))
      else
        _vort_files '{pattern}' "$cur"
      fi ;;""")
    names = " ".join(command.name for command in commands)
    top_words = " ".join(f for o in top for f in o.flags)
    body = "\n".join(cases)
    return f"""# bash completion for vort, made from its help text.

# Folders, and the files whose names match the pattern ('' = none).
_vort_files() {{
  local pattern="$1" cur="$2" entry
  COMPREPLY=()
  while IFS= read -r entry; do
    if [[ -d "$entry" ]]; then
      COMPREPLY+=("$entry/")
    elif [[ -n "$pattern" && "$entry" =~ ^$pattern$ ]]; then
      COMPREPLY+=("$entry")
    fi
  done < <(compgen -f -- "$cur")
  compopt -o nospace -o filenames 2>/dev/null
}}

_vort() {{
  local cur="${{COMP_WORDS[COMP_CWORD]}}" prev="${{COMP_WORDS[COMP_CWORD-1]}}"
  local command="" word
  for word in "${{COMP_WORDS[@]:1:COMP_CWORD-1}}"; do
    case "$word" in
      {'|'.join(command.name for command in commands)}) command="$word"; break ;;
    esac
  done
  case "$command" in
    "")
      COMPREPLY=($(compgen -W "{names} {HELP_WORD[0]} {top_words}" -- "$cur")) ;;
{body}
  esac
}}
complete -F _vort vort
"""


# zsh.

def zsh_quoted(text):
    return "'" + text.replace("'", "'\\''") + "'"


def zsh_files(extensions):
    """The _files call for names with one of the extensions, any case."""
    if extensions is None:
        return "_files -/"
    if not extensions:
        return "_files"
    globs = "|".join(e.replace("$", "[$]") for e in extensions)
    return f"_files -g \"*.(#i)({globs})(-.)\""


def zsh_option(option):
    text = short(option.text).replace("[", "(").replace("]", ")")
    names = option.flags
    form = "[" + text + "]"
    if option.value:
        if option.choices:
            action = "(" + " ".join(option.choices) + ")"
        elif option.value in OPTION_VALUES:
            action = zsh_files(OPTION_VALUES[option.value])
        else:
            action = " "
        form += ":" + option.value.lower() + ":" + action
    if option.repeats:
        return " ".join(zsh_quoted("*" + name + form) for name in names)
    exclusion = "(" + " ".join(names) + ")"
    if len(names) == 1:
        return zsh_quoted(exclusion + names[0] + form)
    return (zsh_quoted(exclusion) + "{" + ",".join(names) + "}" +
            zsh_quoted(form))


def zsh_arguments(options, positional, indent):
    forms = [zsh_option(option) for option in options]
    if positional:
        form = ("*:" if positional.repeats else ":") + positional.what + ":" + \
            zsh_files(positional.extensions)
        forms.append(zsh_quoted(form))
    gap = " \\\n" + " " * (indent + 2)
    return "_arguments -s -S" + gap + gap.join(forms)


def zsh_completion(top, commands):
    listed = "\n".join(
        "    " + zsh_quoted(command.name + ":" + short(" ".join(paragraphs(
            command.parts["description"]))).replace(":", "\\:"))
        for command in commands) + "\n    " + zsh_quoted(":".join(HELP_WORD))
    cases = "\n".join(
        f"        {command.name})\n          "
        f"{zsh_arguments(command.options, command.positional, 10)} ;;"
        for command in commands)
    top_forms = " \\\n    ".join(
        zsh_quoted("(- *)") + "{" + ",".join(o.flags) + "}" +
        zsh_quoted("[" + short(o.text) + "]") if len(o.flags) > 1 else
        zsh_quoted("(- *)" + o.flags[0] + "[" + short(o.text) + "]")
        for o in top)
    return f"""#compdef vort
# zsh completion for vort, made from its help text.

_vort() {{
  local curcontext="$curcontext" state line
  local -a commands
  commands=(
{listed}
  )
  _arguments -C \\
    {top_forms} \\
    '1:command:->command' \\
    '*::argument:->argument'
  case $state in
    command)
      _describe -t commands 'vort command' commands ;;
    argument)
      curcontext="${{curcontext%:*:*}}:vort-$line[1]:"
      case $line[1] in
{cases}
        help)
          _describe -t commands 'vort command' commands ;;
      esac ;;
  esac
}}

_vort "$@"
"""


# fish.

def fish_quoted(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def fish_extensions(extensions):
    """The extensions as __vort_files takes them: "ex|mid", as a regular
    expression."""
    return "|".join(re.escape(e) for e in extensions or [])


def fish_option(condition, option):
    words = ["complete -c vort", "-n " + fish_quoted(condition)]
    for flag in option.flags:
        words.append(("-l " + flag[2:]) if flag.startswith("--")
                     else ("-s " + flag[1:]))
    if option.value:
        words.append("-r")
        if option.choices:
            words += ["-f", "-a " + fish_quoted(" ".join(option.choices))]
        elif option.value in OPTION_VALUES:
            extensions = OPTION_VALUES[option.value]
            if extensions is None:
                words += ["-f", "-a '(__fish_complete_directories)'"]
            elif extensions:
                words += ["-f", "-a " + fish_quoted(
                    "(__vort_files '" + fish_extensions(extensions) + "')")]
            else:
                words.append("-F")
        else:
            words.append("-f")
    words.append("-d " + fish_quoted(short(option.text)))
    return " ".join(words)


def fish_completion(top, commands):
    names = " ".join(command.name for command in commands)
    lines = [
        "# fish completion for vort, made from its help text.",
        "",
        "# Folders, and the files whose extension is one of those given",
        "# (\"ex|mid\", any case; \"\" for folders only).",
        "function __vort_files --argument-names extensions",
        "    set -l token (commandline -ct)",
        "    for entry in $token*",
        "        if test -d $entry",
        "            echo $entry/",
        "        else if test -n \"$extensions\"",
        "            and string match -qir -- \"\\.($extensions)\\$\" $entry",
        "            echo $entry",
        "        end",
        "    end",
        "end",
        "",
        "complete -c vort -f",
    ]
    first = "not __fish_seen_subcommand_from " + names
    for command in commands:
        lines.append("complete -c vort -n " + fish_quoted(first) + " -a " +
                     command.name + " -d " + fish_quoted(short(" ".join(
                         paragraphs(command.parts["description"])))))
    lines.append("complete -c vort -n " + fish_quoted(first) + " -a " +
                 HELP_WORD[0] + " -d " + fish_quoted(HELP_WORD[1]))
    lines += [fish_option(first, option) for option in top]
    for command in commands:
        condition = "__fish_seen_subcommand_from " + command.name
        lines += [fish_option(condition, option) for option in command.options]
        positional = command.positional
        if positional:
            lines.append("complete -c vort -n " + fish_quoted(condition) +
                         " -a " + fish_quoted(
                             "(__vort_files '" +
                             fish_extensions(positional.extensions) + "')"))
    return "\n".join(lines) + "\n"


def main(program, man_path, bash_path, zsh_path, fish_path):
    main_help = sections(run(program, "--help"))
    version = run(program, "--version").strip()
    top = [Option(e, t) for e, t in entries(main_help.get("Options"))]
    commands = [Command(name, sections(run(program, name, "--help")))
                for name, _ in entries(main_help.get("Subcommands"))]
    outputs = {
        man_path: man_page(version, main_help, commands),
        bash_path: bash_completion(top, commands),
        zsh_path: zsh_completion(top, commands),
        fish_path: fish_completion(top, commands),
    }
    for path, text in outputs.items():
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main(*sys.argv[1:])
