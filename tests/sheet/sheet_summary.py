"""Reads a lead sheet back for the tests and prints what it holds as JSON.

  sheet_summary.py musicxml FILE   the measures of a MusicXML score: time
                                   signature, length, chord symbols,
                                   rehearsal marks, tempos and notes, plus
                                   every child element out of the schema's
                                   order
  sheet_summary.py mscx FILE       what MuseScore made of it: title, parts,
                                   measures, chord names, rehearsal marks,
                                   tempos, note pitches and lyrics
"""
import json
import sys
import xml.etree.ElementTree as ET

# The children each element may have, in the order the MusicXML 4.0 schema
# puts them (the parts of it that the sheets use).
ORDER = {
    "score-partwise": ["work", "movement-number", "movement-title",
                       "identification", "defaults", "credit", "part-list",
                       "part"],
    "work": ["work-number", "work-title", "opus"],
    "identification": ["creator", "rights", "encoding", "source",
                       "relation", "miscellaneous"],
    "encoding": ["encoding-date", "encoder", "software",
                 "encoding-description", "supports"],
    "part-list": ["part-group", "score-part"],
    "score-part": ["identification", "part-link", "part-name",
                   "part-name-display", "part-abbreviation",
                   "part-abbreviation-display", "group", "score-instrument",
                   "player", "midi-device", "midi-instrument"],
    "score-instrument": ["instrument-name", "instrument-abbreviation",
                         "instrument-sound", "solo", "ensemble",
                         "virtual-instrument"],
    "midi-instrument": ["midi-channel", "midi-name", "midi-bank",
                        "midi-program", "midi-unpitched", "volume", "pan",
                        "elevation"],
    "part": ["measure"],
    "attributes": ["footnote", "level", "divisions", "key", "time",
                   "staves", "part-symbol", "instruments", "clef",
                   "staff-details", "transpose", "for-part", "directive",
                   "measure-style"],
    "key": ["cancel", "fifths", "mode", "key-octave"],
    "time": ["beats", "beat-type", "interchangeable", "senza-misura"],
    "clef": ["sign", "line", "clef-octave-change"],
    "measure-style": ["multiple-rest", "measure-repeat", "beat-repeat",
                      "slash"],
    "harmony": ["root", "numeral", "function", "kind", "inversion", "bass",
                "degree", "frame", "offset", "footnote", "level", "staff"],
    "root": ["root-step", "root-alter"],
    "bass": ["bass-separator", "bass-step", "bass-alter"],
    "degree": ["degree-value", "degree-alter", "degree-type"],
    "direction": ["direction-type", "offset", "footnote", "level", "voice",
                  "staff", "sound", "listening"],
    "metronome": ["beat-unit", "beat-unit-dot", "per-minute"],
    "note": ["grace", "cue", "chord", "pitch", "unpitched", "rest",
             "duration", "tie", "instrument", "footnote", "level", "voice",
             "type", "dot", "accidental", "time-modification", "stem",
             "notehead", "notehead-text", "staff", "beam", "notations",
             "lyric", "play", "listen"],
    "pitch": ["step", "alter", "octave"],
    "time-modification": ["actual-notes", "normal-notes", "normal-type",
                          "normal-dot"],
}
# Children that stand for one another at the same place in a sequence.
SAME_PLACE = {"numeral": "root", "function": "root", "unpitched": "pitch",
              "rest": "pitch"}
MEASURE_CONTENT = {"note", "backup", "forward", "direction", "attributes",
                   "harmony", "figured-bass", "print", "sound", "listening",
                   "barline", "grouping", "link", "bookmark"}
STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def order_errors(root):
    errors = []
    for element in root.iter():
        children = [child.tag for child in element]
        if element.tag == "measure":
            errors += [f"measure: {c}" for c in children
                       if c not in MEASURE_CONTENT]
            continue
        order = ORDER.get(element.tag)
        if order is None:
            continue
        place = -1
        for child in children:
            name = SAME_PLACE.get(child, child)
            if name not in order:
                errors.append(f"{element.tag}: unknown child {child}")
                continue
            if order.index(name) < place:
                errors.append(f"{element.tag}: {child} out of order")
            place = order.index(name)
    return errors


def spelled(step, alter):
    return step + ("#" if alter == 1 else "b" if alter == -1 else "")


def harmony_of(h):
    root = h.find("root")
    step = root.find("root-step")
    name = step.get("text") or spelled(step.text,
                                       int(root.findtext("root-alter", "0")))
    bass = h.find("bass")
    result = {"root": name, "kind": h.findtext("kind"),
              "text": h.find("kind").get("text"),
              "degrees": [[int(d.findtext("degree-value")),
                           int(d.findtext("degree-alter")),
                           d.findtext("degree-type")]
                          for d in h.findall("degree")]}
    if bass is not None:
        step = bass.find("bass-step")
        result["bass"] = step.get("text") or spelled(
            step.text, int(bass.findtext("bass-alter", "0")))
    return result


def musicxml(path):
    root = ET.parse(path).getroot()
    measures = []
    time = None
    for m in root.iter("measure"):
        at = 0
        summary = {"harmonies": [], "rehearsals": [], "tempos": [],
                   "notes": [], "slashStart": False}
        for child in m:
            if child.tag == "attributes":
                t = child.find("time")
                if t is not None:
                    time = [int(t.findtext("beats")),
                            int(t.findtext("beat-type"))]
                if child.find("key") is not None:
                    summary["fifths"] = int(child.find("key")
                                            .findtext("fifths"))
                if child.find("measure-style/slash[@type='start']") is not None:
                    summary["slashStart"] = True
            elif child.tag == "harmony":
                summary["harmonies"].append(dict(harmony_of(child), offset=at))
            elif child.tag == "direction":
                for r in child.iter("rehearsal"):
                    summary["rehearsals"].append(r.text)
                for s in child.iter("sound"):
                    summary["tempos"].append({"offset": at,
                                              "bpm": int(s.get("tempo"))})
            elif child.tag == "note":
                duration = int(child.findtext("duration"))
                p = child.find("pitch")
                note = {"offset": at, "duration": duration}
                if p is not None:
                    note["pitch"] = (12 * (int(p.findtext("octave")) + 1) +
                                     STEPS[p.findtext("step")] +
                                     int(p.findtext("alter", "0")))
                ties = [t.get("type") for t in child.findall("tie")]
                note["tieStart"] = "start" in ties
                note["tieStop"] = "stop" in ties
                note["type"] = child.findtext("type")
                note["triplet"] = child.find("time-modification") is not None
                summary["notes"].append(note)
                at += duration
        summary["time"] = time
        summary["length"] = at
        measures.append(summary)
    print(json.dumps({
        "title": root.findtext("work/work-title"),
        "divisions": int(root.findtext(".//divisions")),
        "orderErrors": order_errors(root),
        "measures": measures}))


# MuseScore's tonal pitch classes: 14 is C, one step a fifth up.
def tpc_name(tpc):
    names = "FCGDAEB"
    index = tpc + 1
    return names[index % 7] + ("#" * (index // 7 - 2) if index >= 14 else
                               "b" * (2 - index // 7))


def mscx(path):
    root = ET.parse(path).getroot()
    score = root.find("Score")
    title = [t.findtext("text") for t in score.iter("Text")
             if t.findtext("style") == "Title"]
    staff = score.find("Staff")
    harmonies = []
    for h in staff.iter("Harmony"):
        name = tpc_name(int(h.findtext("root"))) + (h.findtext("name") or "")
        if h.find("base") is not None:
            name += "/" + tpc_name(int(h.findtext("base")))
        harmonies.append(name)
    print(json.dumps({
        "title": title[0] if title else None,
        "parts": [p.findtext("trackName") for p in score.findall("Part")],
        "measures": len(staff.findall("Measure")),
        "harmonies": harmonies,
        "rehearsals": ["".join(r.find("text").itertext())
                       for r in staff.iter("RehearsalMark")],
        "tempos": [round(float(t.findtext("tempo")) * 60)
                   for t in staff.iter("Tempo")],
        "pitches": [int(n.findtext("pitch")) for n in staff.iter("Note")],
        "lyrics": len(list(score.iter("Lyrics")))}))


if __name__ == "__main__":
    {"musicxml": musicxml, "mscx": mscx}[sys.argv[1]](sys.argv[2])
