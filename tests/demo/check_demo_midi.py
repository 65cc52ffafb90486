"""Reads the converted demo song back with mido, a strict MIDI reader, and
checks that it holds what the demo is made to show.

Usage: check_demo_midi.py DEMO.MID   (exit status 0 when all is well)
"""

import sys

import mido

# Markers of the conductor track: one per pattern start of the song in
# playing order (the repeat of measures 3 to 6 written out, so the second
# pass of the Normal pattern starts at measure 7); Vari follows Fill1 by
# itself, Normal pattern 1 follows Fill2.
EXPECTED_MARKERS = [
    "Mes.1 Intro 1 [Intro]",
    "Mes.3 8 Beat  [Normal]",
    "Mes.7 8 Beat  [Normal]",
    "Mes.11 Tom Fill[Fill1]",
    "Mes.12 8 Beat V[Vari]",
    "Mes.16 Build Up[Fill2]",
    "Mes.17 16 Beat [Normal]",
    "Mes.19 Ending 1[Ending]",
]
# The song tempo, then the ritardando of the Ending: -26 spread over eight
# beats from 116, 3.25 per beat, rounded.
EXPECTED_TEMPOS = [116, 113, 110, 106, 103, 100, 97, 93, 90]
ENDING_START = 18 * 384
# Channels (0-based) of the recorded tracks and of the four accompaniment
# parts, in track order after the conductor track.
EXPECTED_CHANNELS = [0, 1, 4, 5, 6, 9]
# Measure 4 of the song: Am7, on beat 3 over the bass note G, and F major 7
# anticipated on its last eighth.
MEASURE_4 = 3 * 384
BASS_NOTES = {
    MEASURE_4 + 192: 31,  # the pattern's E2 played as the on-bass G1
    MEASURE_4 + 336: 36,  # the pattern's G2 already on F major 7: C2
}


def timed(track):
    tick = 0
    for message in track:
        tick += message.time
        yield tick, message


def main(path):
    song = mido.MidiFile(path)
    problems = []
    if song.type != 1 or song.ticks_per_beat != 96 or len(song.tracks) != 7:
        problems.append("format %d, division %d, %d tracks" %
                        (song.type, song.ticks_per_beat, len(song.tracks)))

    conductor = list(timed(song.tracks[0]))
    markers = [m.text for _, m in conductor
               if m.type == "text" and m.text.startswith("Mes.")]
    if markers != EXPECTED_MARKERS:
        problems.append("markers %r" % markers)
    tempos = [(t, round(mido.tempo2bpm(m.tempo))) for t, m in conductor
              if m.type == "set_tempo"]
    if [bpm for _, bpm in tempos] != EXPECTED_TEMPOS or \
            tempos[1][0] != ENDING_START:
        problems.append("tempos %r" % tempos)

    for number, (track, channel) in enumerate(
            zip(song.tracks[1:], EXPECTED_CHANNELS), start=2):
        notes = [m for m in track if m.type == "note_on" and m.velocity > 0]
        channels = {m.channel for m in track if hasattr(m, "channel")}
        if not notes or channels != {channel}:
            problems.append("track %d: %d notes on channels %r" %
                            (number, len(notes), sorted(channels)))

    bass = {t: m.note for t, m in timed(song.tracks[5])
            if m.type == "note_on" and m.velocity > 0}
    for tick, note in BASS_NOTES.items():
        if bass.get(tick) != note:
            problems.append("bass at %d: %r, expected %d" %
                            (tick, bass.get(tick), note))

    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
