"""Writes vort's man page and bash completion from its own help text.

Usage: make_help_docs.py VORT MAN_PAGE COMPLETION

Runs VORT --help, VORT --version and VORT COMMAND --help for every command
the help lists, and turns what they print into a roff man page and a bash
completion file, so that both always say what the program says.
"""

import re
import subprocess
import sys

# What the positional argument of a command names, by its name in the help.
FILE_PATTERNS = {"FILE": r".*\.[eE][xX]", "LIBRARY": r".*\.\$[lL][bB]"}


def run(program, *args):
    return subprocess.run([program, *args], check=True, capture_output=True,
                          text=True).stdout


def sections(text):
    """The help text split into its parts: "description", "usage", the
    headed lists ("Positionals", "Options", "Subcommands") and "footer"."""
    parts = {"description": [], "footer": []}
    current = "description"
    for line in text.splitlines():
        heading = re.fullmatch(r"(\w+):", line)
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


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return re.sub(r"^([.'])", r"\\&\1", text, flags=re.M)


def option_words(name):
    """"-o,--output DIR" -> ["-o", "--output"]."""
    flags = name.split()[0]
    return [word for word in flags.split(",") if word.startswith("-")]


def man_page(version, main, commands):
    lines = [
        f'.TH VORT 1 "" "{roff(version)}" "User Commands"',
        ".SH NAME",
        # "vort converts the memory dump ...: song captures ..." gives
        # "vort - converts the memory dump ...".
        "vort \\- " + roff(" ".join(main["description"]).split(":")[0]
                           .split(" ", 1)[1]),
        ".SH SYNOPSIS",
    ]
    for name, parts in commands:
        lines += [".B vort", roff(parts["usage"].split(" ", 1)[1]), ".br"]
    lines += [".SH DESCRIPTION", roff(" ".join(main["description"]).strip())]
    lines += [".SH OPTIONS"]
    for name, text in entries(main.get("Options")):
        lines += [".TP", "\\fB" + roff(name) + "\\fR", roff(text)]
    lines += [".SH COMMANDS"]
    for name, parts in commands:
        lines += [f'.SS "{roff(parts["usage"])}"',
                  roff(" ".join(parts["description"]).strip())]
        for heading in ("Positionals", "Options"):
            for entry, text in entries(parts.get(heading)):
                words = entry.split()
                term = "\\fB" + roff(words[0]) + "\\fR"
                if len(words) > 1:
                    term += " " + roff(" ".join(words[1:]))
                lines += [".TP", term, roff(text)]
        if parts["footer"]:
            lines += [".PP", roff(" ".join(parts["footer"]))]
    if main.get("Examples"):
        lines += [".SH EXAMPLES"]
        for line in main["Examples"]:
            if line.strip():
                lines += [".nf", roff(line.strip()), ".fi"]
    footer = main["footer"]
    lines += [".SH NOTES"]
    for line in footer:
        if line.endswith(":") and not line.startswith(" "):
            lines += [".PP", roff(line)]
        else:
            lines += [roff(line), ".br"]
    return "\n".join(lines) + "\n"


def completion(main, commands):
    names = " ".join(name for name, _ in commands)
    top = " ".join(word for name, _ in entries(main.get("Options"))
                   for word in option_words(name))
    cases = []
    for name, parts in commands:
        options = [entry for entry, _ in entries(parts.get("Options"))]
        words = " ".join(w for entry in options for w in option_words(entry))
        takes_folder = " | ".join(
            w for entry in options if len(entry.split()) > 1 and
            entry.split()[1] == "DIR" for w in option_words(entry))
        positional = entries(parts.get("Positionals"))
        pattern = FILE_PATTERNS.get(
            positional[0][0].split()[0] if positional else "", ".*")
        cases.append(f"""    {name})
      case "$prev" in
        {takes_folder or '__none__'})
          _vort_files '' "$cur"
          return ;;
      esac
      if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "{words}" -- "$cur"))
      else
        _vort_files '{pattern}' "$cur"
      fi ;;""")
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
      {'|'.join(name for name, _ in commands)}) command="$word"; break ;;
    esac
  done
  case "$command" in
    "")
      COMPREPLY=($(compgen -W "{names} {top}" -- "$cur")) ;;
{body}
  esac
}}
complete -F _vort vort
"""


def main(program, man_path, completion_path):
    main_help = sections(run(program, "--help"))
    version = run(program, "--version").strip()
    commands = []
    for name, _ in entries(main_help.get("Subcommands")):
        commands.append((name, sections(run(program, name, "--help"))))
    with open(man_path, "w", encoding="utf-8") as out:
        out.write(man_page(version, main_help, commands))
    with open(completion_path, "w", encoding="utf-8") as out:
        out.write(completion(main_help, commands))


if __name__ == "__main__":
    main(*sys.argv[1:])
