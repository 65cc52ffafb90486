/*
 * Spells out the demo's accompaniment patterns as short lines of text and gathers them by section.
 * Each builder fills Pattern values through Drums, Chords and Bass, which pass the text on to Hits
 * or Line; part 0 takes the main chords, part 1 a second chord layer, part 2 the bass and part 3
 * the drums. The lengths after a slash and the characters of a drum grid count sixteenths, and in
 * each line they add up to the bars the pattern declares: 16 for a 4/4 bar, 12 for a 3/4 or 6/8
 * bar.
 */
#include "demo/demo_patterns.h"

namespace demo {
namespace {

// General MIDI programs (0-based) and drum notes (channel 10).
constexpr int kElectricPiano = 4;
constexpr int kNylonGuitar = 24;
constexpr int kCleanGuitar = 27;
constexpr int kStrings = 48;
constexpr int kWarmPad = 89;
constexpr int kFingerBass = 33;
constexpr int kAcousticBass = 32;
constexpr int kStandardKit = 0;

constexpr int kKick = 36;
constexpr int kSideStick = 37;
constexpr int kSnare = 38;
constexpr int kLowTom = 45;
constexpr int kClosedHat = 42;
constexpr int kMidTom = 47;
constexpr int kOpenHat = 46;
constexpr int kHighTom = 50;
constexpr int kCrash = 49;
constexpr int kRide = 51;
constexpr int kShaker = 70;

// A drum part from one grid line per sound.
PatternPart Drums(const std::vector<std::pair<int, std::string>>& lines) {
  // Each sound has a grid of its own, so the kick and the closed hat can both strike step 0
  // without sharing a character.
  PatternPart part{kStandardKit, {}};
  for (const auto& [drum, grid] : lines) Append(part.notes, Hits(drum, grid));
  return part;
}

PatternPart Chords(int program, const std::string& line, int velocity,
                   int gate) {
  return {program, Line(line, velocity, gate)};
}

// Velocity 100 and gate 85 are fixed here, so bass parts differ only in their program and text.
PatternPart Bass(int program, const std::string& line) {
  return {program, Line(line, 100, 85)};
}

std::vector<Pattern> IntroPatterns() {
  // The values are the pattern's number within its section, a name padded to eight characters, the
  // meter 4/4, a length of 2 bars and the parts, which start empty. Numbers run from 0 in the
  // order of the returned list.
  Pattern pop{0, "Intro 1 ", 4, 4, 2, {}};
  pop.parts[0] = Chords(kElectricPiano,
                        "E4+G4+B4/6 E4+G4+B4/2 -/4 E4+G4+B4/4 |"
                        "E4+G4+B4/6 E4+G4+B4/2 -/4 D4+G4+B4/4",
                        78, 90);
  // No second chord part: the strings come in with the main section.
  pop.parts[2] =
      Bass(kFingerBass, "C2/6 C2/2 -/4 G2/4 | C2/6 C2/2 -/2 G2/2 B2/4");
  // In bar 2 the kick, side stick and closed hat are silent from step 12 on, which leaves the last
  // beat to the snare's four sixteenths leading into the next section. Steps count from 0 in each
  // bar.
  pop.parts[3] = Drums({
      {kKick, "x.........x.....|x.........x....."},
      {kSideStick, "....x.......x...|....x..........."},
      {kClosedHat, "x.x.x.x.x.x.x.x.|x.x.x.x.x.x....."},
      {kSnare, "................|............xxXX"},
  });

  // A one-bar count-in on the drums alone.
  Pattern countIn{1, "Count In", 4, 4, 1, {}};
  // The side stick marks the four beats at steps 0, 4, 8 and 12; the closed hat adds step 14, the
  // last eighth before the next bar.
  countIn.parts[3] = Drums(
      {{kSideStick, "X...x...x...x..."}, {kClosedHat, "x...x...x...x.x."}});
  return {pop, countIn};
}

std::vector<Pattern> NormalPatterns() {
  Pattern eightBeat{0, "8 Beat  ", 4, 4, 2, {}};
  // The hit on the last eighth of each bar takes an anticipated chord.
  eightBeat.parts[0] =
      Chords(kElectricPiano,
             "-/2 E4+G4+B4/2 -/2 E4+G4+B4/4 -/2 E4+G4+B4/2 E4+G4+B4/2 |"
             "-/2 E4+G4+B4/2 -/2 E4+G4+B4/4 -/2 D4+G4+B4/2 E4+G4+B4/2",
             80, 90);
  eightBeat.parts[1] = Chords(kStrings, "C4+E4+G4/16 B3+E4+G4/16", 64, 98);
  eightBeat.parts[2] = Bass(kFingerBass,
                            "C2/3 C2/1 -/2 C2/2 G2/3 G2/1 C3/2 G2/2 |"
                            "C2/3 C2/1 -/2 C2/2 E2/2 G2/2 B2/2 G2/2");
  eightBeat.parts[3] = Drums({
      {kKick, "x.......x.x.....|x.......x..x...."},
      {kSnare, "....x.......x...|....x.......x..o"},
      {kClosedHat, "x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x."},
  });

  Pattern sixteenBeat{1, "16 Beat ", 4, 4, 2, {}};
  sixteenBeat.parts[0] =
      Chords(kElectricPiano,
             "E4+G4+B4/3 E4+G4+B4/3 -/2 E4+G4+C5/2 -/2 E4+G4+B4/4 |"
             "E4+G4+B4/3 E4+G4+B4/3 -/2 D4+G4+B4/2 -/2 E4+G4+B4/4",
             80, 85);
  sixteenBeat.parts[1] = Chords(kStrings, "E4+B4/16 G4+C5/16", 60, 98);
  sixteenBeat.parts[2] =
      Bass(kFingerBass,
           "C2/2 C3/1 C2/1 -/2 C2/2 G2/2 -/1 G2/1 B1/2 C2/2 |"
           "C2/2 C3/1 C2/1 -/2 C2/2 G2/2 -/1 G2/1 E2/2 G2/2");
  sixteenBeat.parts[3] = Drums({
      {kKick, "x..x..x...x..x..|x..x..x...x....."},
      {kSnare, "....x.......x...|....x.......x.oo"},
      {kClosedHat, "XoxoXoxoXoxoXoxo|XoxoXoxoXoxoXoxo"},
  });

  // In 3/4 a bar has 12 sixteenths: the chord line rests for 4 and then plays 4 + 4, and each drum
  // grid has 12 characters instead of 16.
  Pattern waltz{2, "Waltz   ", 3, 4, 1, {}};
  waltz.parts[0] = Chords(kElectricPiano, "-/4 E4+G4+B4/4 E4+G4+B4/4", 72, 80);
  waltz.parts[1] = Chords(kStrings, "E4+G4/12", 56, 98);
  waltz.parts[2] = Bass(kAcousticBass, "C2/8 G2/4");
  waltz.parts[3] = Drums({{kKick, "x..........."},
                          {kSideStick, "....x...x..."},
                          {kClosedHat, "x.x.x.x.x.x."}});
  return {eightBeat, sixteenBeat, waltz};
}

std::vector<Pattern> VariPatterns() {
  Pattern eightBeat{0, "8 Beat V", 4, 4, 2, {}};
  eightBeat.parts[0] = Chords(kCleanGuitar,
                              "E4+G4+B4/2 -/1 E4+G4+B4/1 -/2 E4+G4+B4/2 -/2 "
                              "E4+G4+B4/2 E4+G4+C5/2 E4+G4+B4/2 |"
                              "E4+G4+B4/2 -/1 E4+G4+B4/1 -/2 E4+G4+B4/2 -/2 "
                              "E4+G4+B4/2 D4+G4+B4/2 E4+G4+B4/2",
                              82, 70);
  eightBeat.parts[1] =
      Chords(kStrings, "E4+G4+B4+E5/16 D4+G4+B4+D5/16", 70, 98);
  eightBeat.parts[2] = Bass(kFingerBass,
                            "C2/2 C2/2 G2/2 C3/2 C2/2 C2/2 G2/2 B2/2 |"
                            "C2/2 C2/2 G2/2 C3/2 E2/2 G2/2 B2/2 G2/2");
  // The open hat strikes between the beats, at steps 2, 6, 10 and 14, on top of the ride's
  // eighths, but leaves out step 14 of bar 2.
  eightBeat.parts[3] = Drums({
      {kKick, "x...x...x...x...|x...x...x...x.x."},
      {kSnare, "....X.......X...|....X.......X.o."},
      {kRide, "x.x.x.x.x.x.x.x.|x.x.x.x.x.x.x.x."},
      {kOpenHat, "..x...x...x...x.|..x...x...x....."},
  });

  Pattern sixteenBeat{1, "16Beat V", 4, 4, 2, {}};
  sixteenBeat.parts[0] = Chords(kCleanGuitar,
                                "E4+G4+B4/1 E4+G4+B4/1 -/2 E4+G4+B4/2 -/2 "
                                "E4+G4+B4/1 E4+G4+B4/1 -/2 E4+G4+B4/4 |"
                                "E4+G4+B4/1 E4+G4+B4/1 -/2 E4+G4+B4/2 -/2 "
                                "D4+G4+B4/1 D4+G4+B4/1 -/2 E4+G4+B4/4",
                                80, 70);
  sixteenBeat.parts[1] = Chords(kWarmPad, "C4+E4+G4+B4/32", 60, 99);
  sixteenBeat.parts[2] =
      Bass(kFingerBass,
           "C2/2 C3/1 C2/1 G2/2 C2/2 -/2 C2/1 C2/1 G2/2 B2/2 |"
           "C2/2 C3/1 C2/1 G2/2 C2/2 -/2 E2/1 E2/1 G2/2 B2/2");
  sixteenBeat.parts[3] = Drums({
      {kKick, "x..x..x...x..x..|x..x..x...x..x.x"},
      {kSnare, "....X.......X...|....X.......X..."},
      {kClosedHat, "xxxxxxxxxxxxxxxx|xxxxxxxxxxxxxxxx"},
      {kShaker, "oxoxoxoxoxoxoxox|oxoxoxoxoxoxoxox"},
  });
  return {eightBeat, sixteenBeat};
}

std::vector<Pattern> Fill1Patterns() {
  Pattern toms{0, "Tom Fill", 4, 4, 1, {}};
  toms.parts[0] =
      Chords(kElectricPiano, "E4+G4+B4/4 -/4 E4+G4+B4/2 -/6", 84, 90);
  toms.parts[1] = Chords(kStrings, "C4+E4+G4/8 -/8", 64, 98);
  toms.parts[2] = Bass(kFingerBass, "C2/4 -/2 G2/2 C2/2 C2/2 G2/2 C3/2");
  // Steps 8 to 15 are one unbroken run of sixteenths passed down the kit: snare on 8 and 9, high
  // tom on 10 and 11, mid tom on 12 and 13, low tom on 14 and 15. Moving one grid leaves a gap in
  // the run or doubles a step.
  toms.parts[3] = Drums({
      {kKick, "x.....x........."},
      {kClosedHat, "x.x.x.x........."},
      {kSnare, "....X...Xx......"},
      {kHighTom, "..........xx...."},
      {kMidTom, "............xx.."},
      {kLowTom, "..............XX"},
  });

  Pattern snare{1, "Snr Fill", 4, 4, 1, {}};
  // The chord stops after 8 sixteenths, just where the snare begins its run over steps 8 to 15;
  // part 1 stays empty.
  snare.parts[0] = Chords(kElectricPiano, "E4+G4+B4/8 -/8", 80, 90);
  snare.parts[2] = Bass(kFingerBass, "C2/8 G2/4 B2/4");
  snare.parts[3] =
      Drums({{kKick, "x.......x......."}, {kSnare, "....x...xoxoxxXX"}});
  return {toms, snare};
}

std::vector<Pattern> Fill2Patterns() {
  Pattern buildUp{0, "Build Up", 4, 4, 1, {}};
  buildUp.parts[0] =
      Chords(kElectricPiano,
             "E4+G4+B4/2 -/6 E4+G4+B4/2 E4+G4+B4/2 -/2 >E4+G4+C5/2", 82, 85);
  buildUp.parts[1] = Chords(kStrings, "E4+G4+B4/16", 66, 98);
  buildUp.parts[2] = Bass(kFingerBass, "C2/4 C2/4 G2/2 G2/2 B2/2 C3/2");
  buildUp.parts[3] = Drums({
      {kKick, "x.......x......."},
      {kSnare, "....x...xxxxXXXX"},
      {kClosedHat, "x.x.x.x........."},
  });

  Pattern breakBar{1, "Break   ", 4, 4, 1, {}};
  // Chord and bass fill only the first beat, 4 of the 16 sixteenths, with kick and crash on step
  // 0. After that nothing strikes until the snare's four sixteenths from step 12.
  breakBar.parts[0] = Chords(kElectricPiano, ">E4+G4+B4/4 -/12", 96, 80);
  breakBar.parts[2] = Bass(kFingerBass, ">C2/4 -/12");
  breakBar.parts[3] = Drums({{kKick, "X..............."},
                             {kCrash, "X..............."},
                             {kSnare, "............xxXX"}});
  return {buildUp, breakBar};
}

std::vector<Pattern> EndingPatterns() {
  Pattern twoBars{0, "Ending 1", 4, 4, 2, {}};
  twoBars.parts[0] = Chords(kElectricPiano,
                            "E4+G4+B4/4 E4+G4+B4/4 E4+G4+B4/4 D4+G4+B4/4 |"
                            ">C4+E4+G4+B4/16",
                            80, 95);
  twoBars.parts[1] = Chords(kStrings, "E4+G4+B4/16 C4+E4+G4+B4/16", 66, 100);
  twoBars.parts[2] = Bass(kFingerBass, "C2/4 G2/4 C2/4 G2/4 | >C2/16");
  twoBars.parts[3] = Drums({
      {kCrash, "x...............|X..............."},
      {kKick, "x.......x.......|X..............."},
      {kSnare, "....x.......x.x.|................"},
      {kClosedHat, "..x.x.x.x.x.x.x.|................"},
  });

  Pattern hit{1, "Ending 2", 4, 4, 1, {}};
  hit.parts[0] = Chords(kElectricPiano, ">C4+E4+G4+B4/4 -/12", 96, 95);
  // The strings last the full 16 sixteenths while piano and bass rest after 4, so they are the
  // only pitched part left to carry the end.
  hit.parts[1] = Chords(kStrings, "C4+E4+G4+B4/16", 66, 100);
  hit.parts[2] = Bass(kFingerBass, ">C2/4 -/12");
  hit.parts[3] =
      Drums({{kKick, "X..............."}, {kCrash, "X..............."}});
  return {twoBars, hit};
}

std::vector<Pattern> UserPatterns() {
  Pattern bossa{0, "Bossa   ", 4, 4, 2, {}};
  bossa.parts[0] =
      Chords(kNylonGuitar,
             "-/2 E4+G4+B4/2 -/2 E4+G4+B4/3 E4+G4+B4/3 -/2 E4+G4+B4/2 |"
             "-/2 E4+G4+B4/2 -/2 E4+G4+B4/3 D4+G4+B4/3 -/2 E4+G4+B4/2",
             70, 80);
  bossa.parts[2] =
      Bass(kAcousticBass, "C2/6 G2/2 G2/6 C2/2 | C2/6 G2/2 G2/6 C2/2");
  bossa.parts[3] = Drums({
      {kSideStick, "x..x..x...x..x..|..x..x...x..x..."},
      {kKick, "x..xx..xx..xx..x|x..xx..xx..xx..x"},
      {kClosedHat, "oooooooooooooooo|oooooooooooooooo"},
  });

  // Six eighths are 12 sixteenths, the same bar length as the waltz, but the bar falls into two
  // halves: the bass notes start at steps 0 and 6, with the kick on the first and the side stick
  // on the second.
  Pattern slowSixEight{1, "Slow 6/8", 6, 8, 1, {}};
  slowSixEight.parts[0] =
      Chords(kElectricPiano, "C4/2 E4/2 G4/2 B4/2 G4/2 E4/2", 70, 95);
  slowSixEight.parts[1] = Chords(kStrings, "E4+G4+B4/12", 58, 98);
  slowSixEight.parts[2] = Bass(kAcousticBass, "C2/6 G2/6");
  slowSixEight.parts[3] = Drums({{kKick, "x..........."},
                                 {kSideStick, "......x....."},
                                 {kRide, "x.x.x.x.x.x."}});
  return {bossa, slowSixEight};
}

}  // namespace

// Builds the whole list afresh on each call. Pattern numbers start again at 0 in each section, so
// a number identifies a pattern only together with its SectionKind: number 1 is "Count In" in the
// intro but "16 Beat" in the normal section. A new pattern takes the next free number of its
// section.
std::vector<SectionPatterns> DemoPatterns() {
  using vortan::SectionKind;
  return {
      {SectionKind::kIntro, IntroPatterns()},
      {SectionKind::kNormal, NormalPatterns()},
      {SectionKind::kVari, VariPatterns()},
      {SectionKind::kFill1, Fill1Patterns()},
      {SectionKind::kFill2, Fill2Patterns()},
      {SectionKind::kEnding, EndingPatterns()},
      {SectionKind::kUser, UserPatterns()},
  };
}

}  // namespace demo
