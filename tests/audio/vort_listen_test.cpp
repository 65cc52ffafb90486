// vort render and vort play on the demo song and on small MIDI files: the
// audio's length, level and pitch, stems and muting, the same bytes every
// time, and errors that leave nothing behind.

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <memory>

#include "capture/section_kind.h"
#include "tests/audio/audio_checks.h"
#include "tests/audio/compressed_font.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

using Names = std::vector<std::string>;

// The demo's length as vort info gives it (20 measures with a ritardando).
constexpr double kDemoSeconds = 41.997;

// Runs the real vort program as a child process. The demo is shared by the whole suite and must
// stay unchanged, while dir_ is new for each test, because GoogleTest constructs a fixture object
// per test.
class VortListen : public testing::Test {
 protected:
  // The demo song and its seven libraries, made once.
  static void SetUpTestSuite() {
    demo_ = std::make_unique<TempDir>();
    ASSERT_EQ(RunProgram(MAKE_DEMO_PROGRAM, {demo_->path()}).exitStatus, 0);
    std::vector<std::string> library = {"library", "-q"};
    library.insert(library.end(), kSectionNames.begin(), kSectionNames.end());
    // Runs in the demo's folder, so that the libraries end up beside the song, where later renders
    // look for them.
    ASSERT_EQ(RunProgram(VORT_PROGRAM, library, demo_->path()).exitStatus, 0);
  }
  static void TearDownTestSuite() { demo_.reset(); }

  // Relative paths in the arguments are resolved in dir_, so a test finds its output there. The
  // time limit keeps a program that hangs from blocking the suite.
  ProgramResult Vort(std::vector<std::string> args,
                     std::vector<std::string> environment = {}) {
    RunOptions options;
    options.workingDirectory = dir_.path();
    options.environment = std::move(environment);
    options.timeoutSeconds = 120;
    return RunProgram(VORT_PROGRAM, args, options);
  }
  // Usable only between the suite's set-up and tear-down, as it dereferences demo_.
  static std::string Demo() { return *demo_ / "DEMO.EX"; }

  static std::unique_ptr<TempDir> demo_;
  TempDir dir_;
};

std::unique_ptr<TempDir> VortListen::demo_;

TEST_F(VortListen, RendersTheDemoBesideItsCaptureAndNothingElse) {
  // Without -o the render writes beside the song, so this test works on a copy of the demo folder.
  TempDir songs;
  for (const std::string& name : demo_->Files())
    WriteFile(songs / name, ReadFile(*demo_ / name));
  Names before = songs.Files();

  ProgramResult result = Vort({"render", songs / "DEMO.EX"});

  ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  EXPECT_EQ(result.out, songs / "DEMO.EX -> " + songs / "DEMO.WAV: 0:45\n");
  Names after = before;
  after.push_back("DEMO.WAV");
  // The lists are compared position by position, so the added name has to be sorted into place.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(songs.Files(), after);
  DecodedAudio wav = ReadAudioFile(songs / "DEMO.WAV");
  EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_GE(wav.Seconds(), kDemoSeconds);
  // Up to four seconds may follow the last measure while the notes die away.
  EXPECT_LE(wav.Seconds(), kDemoSeconds + 4);
  EXPECT_GT(RmsDbfs(wav.samples), -40);
}

TEST_F(VortListen, TwoRendersGiveTheSameBytes) {
  ASSERT_EQ(Vort({"render", Demo(), "-o", "a.wav"}).exitStatus, 0);
  ASSERT_EQ(Vort({"render", Demo(), "-o", "b.wav"}).exitStatus, 0);
  // A plain comparison keeps a failure from printing both files in full, as EXPECT_EQ would.
  EXPECT_TRUE(ReadFile(dir_ / "a.wav") == ReadFile(dir_ / "b.wav"));
}

TEST_F(VortListen, HalfTheTempoDoublesTheLength) {
  ProgramResult result =
      Vort({"render", Demo(), "-o", "slow.flac", "--tempo", "50"});

  ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  DecodedAudio slow = ReadAudioFile(dir_ / "slow.flac");
  // The song itself takes twice 41.997 seconds, or 83.994. The allowance for the dying sound stays
  // at four seconds, since the tempo does not stretch a release.
  EXPECT_GE(slow.Seconds(), 2 * kDemoSeconds);
  EXPECT_LE(slow.Seconds(), 2 * kDemoSeconds + 4);
}

TEST_F(VortListen, StemsSoundForEveryPartAndAMutedPartIsSilent) {
  ProgramResult result =
      Vort({"render", Demo(), "--stems", "--mute", "bass", "-o", "stems"});

  ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  Names parts = {"track2", "track3", "chord1", "chord2", "bass", "drums"};
  for (const std::string& part : parts) {
    DecodedAudio stem = ReadAudioFile(dir_ / ("stems/DEMO." + part + ".WAV"));
    // A muted part still gets its file. The level of -999 stands for complete silence, whereas the
    // other stems need only be clearly audible.
    if (part == "bass")
      EXPECT_EQ(RmsDbfs(stem.samples), -999);
    else
      EXPECT_GT(RmsDbfs(stem.samples), -50) << part;
  }
}

TEST_F(VortListen, EachFormatReadsBack) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    int container;
  };
  // The format comes from the output's extension in the first case and from --format in the
  // others, where -o names a folder and the file takes the song's name. The folder "ogg" does not
  // exist beforehand, and "MP3" shows that case does not matter.
  for (const Case& c : {
           Case{{"-o", "x.flac"}, "x.flac", SF_FORMAT_FLAC},
           Case{
               {"-o", "ogg", "--format", "ogg"}, "ogg/DEMO.OGG", SF_FORMAT_OGG},
           Case{{"--format", "MP3", "-o", "."}, "DEMO.MP3", SF_FORMAT_MPEG},
       }) {
    std::vector<std::string> args = {"render", Demo()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProgramResult result = Vort(args);
    ASSERT_EQ(result.exitStatus, 0) << result.Describe();
    DecodedAudio back = ReadAudioFile(dir_ / c.file);
    // The mask drops the encoding bits, so only the container is compared.
    EXPECT_EQ(back.format & SF_FORMAT_TYPEMASK, c.container) << c.file;
    // Accepts 41.897 to 46.097 seconds: the song, its dying sound and a little encoder padding.
    EXPECT_NEAR(back.Seconds(), kDemoSeconds + 2, 2.1) << c.file;
  }
}

TEST_F(VortListen, APitchAndItsTranspositionFromAMidiFile) {
  // A4 on a flute with a snare; the drums keep their sound when moved.
  WriteFile(dir_ / "A4.MID", ChordMidi({{0, 73, 69}, {9, 0, 38}}, 192));
  // Stems are named by channels counted from 1, so channel 0 of the MIDI data becomes ch1 and the
  // drums on channel 9 become ch10.
  ASSERT_EQ(Vort({"render", "A4.MID", "--stems"}).exitStatus, 0);
  ASSERT_EQ(
      Vort({"render", "A4.MID", "--stems", "--transpose", "12", "-o", "up"})
          .exitStatus,
      0);

  EXPECT_NEAR(
      PeakFrequency(ReadAudioFile(dir_ / "A4.ch1.WAV").samples, 44100, 0.3),
      440, 4);
  EXPECT_NEAR(
      PeakFrequency(ReadAudioFile(dir_ / "up/A4.ch1.WAV").samples, 44100, 0.3),
      880, 8);
  // The whole files must match, length included, so the transposed flute must not affect the drum
  // stem at all.
  EXPECT_TRUE(ReadFile(dir_ / "A4.ch10.WAV") ==
              ReadFile(dir_ / "up/A4.ch10.WAV"));
}

TEST_F(VortListen, ErrorsSayWhyAndLeaveNothingBehind) {
  // A RIFF header of the right form type, but with none of the lists a font needs.
  WriteFile(dir_ / "broken.sf2", std::string("RIFF\x04\0\0\0sfbk", 12));
  // A file where the output's folder should be: not even root writes there.
  WriteFile(dir_ / "plain", "");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> environment;
    int exitStatus;
    std::string message;
  };
  // Status 1 is for what fails while the command is carried out, such as a font or output that
  // cannot be used, and status 2 for arguments that are refused.
  for (const Case& c : {
           Case{{}, {"XDG_DATA_DIRS=" + dir_.path()}, 1, "no sound font"},
           Case{{"--soundfont", "broken.sf2"},
                {},
                1,
                "broken.sf2: not a sound font"},
           Case{{"-o", "plain/out.wav"}, {}, 1, "plain/out.wav"},
           Case{{"--mute", "piano"},
                {},
                2,
                "no part named piano (its parts: track2, track3, chord1, "
                "chord2, bass, drums)"},
           Case{{"--format", "aiff"}, {}, 2, "aiff"},
           Case{{"-o", "song.aiff"}, {}, 2, "not aiff"},
           Case{{"-o", "x.wav", "--format", "mp3"}, {}, 2, "two formats"},
           Case{{"-l", "nowhere"}, {}, 2, "--libraries: no folder nowhere"},
       }) {
    // Taken after the set-up files are written and anew for each case, so any difference comes
    // from this run.
    Names before = dir_.Files();
    std::vector<std::string> args = {"render", Demo()};
    args.insert(args.end(), c.args.begin(), c.args.end());

    ProgramResult result = Vort(args, c.environment);

    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.Describe();
    EXPECT_NE(result.err.find(c.message), std::string::npos)
        << result.Describe();
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir_.Files(), before) << result.Describe();
  }
}

// Without its libraries the song is rendered with silent measures, and
// vort says so as vort convert does.
TEST_F(VortListen, MissingLibrariesAreSaidAsConvertSaysThem) {
  // Only the capture is copied, so its libraries are not beside it.
  WriteFile(dir_ / "DEMO.EX", ReadFile(Demo()));

  // Four times the tempo only shortens the render, to about 10.5 seconds of song, and has no
  // bearing on the warning.
  ProgramResult render = Vort({"render", "DEMO.EX", "--tempo", "400"});
  ProgramResult convert = Vort({"convert", "DEMO.EX"});

  ASSERT_EQ(render.exitStatus, 0) << render.Describe();
  ASSERT_EQ(convert.exitStatus, 0) << convert.Describe();
  EXPECT_NE(render.err.find("DEMO.EX: warning: the song plays sections whose "
                            "libraries are not in"),
            std::string::npos)
      << render.Describe();
  // Compares the entire error output, so neither command may add a message of its own.
  EXPECT_EQ(render.err, convert.err);
}

// fluidsynth's "file" driver stands in for a sound card: it plays in real
// time into fluidsynth.wav in the current folder.
TEST_F(VortListen, PlaysThroughAnAudioDriverToTheEnd) {
  WriteFile(dir_ / "A4.MID", ChordMidi({{0, 73, 69}}, 192));

  ProgramResult result = Vort({"play", "A4.MID", "--driver", "file"});

  ASSERT_EQ(result.exitStatus, 0) << result.Describe();
  // 192 ticks, at 96 a quarter and 120 quarters a minute, last one second.
  EXPECT_NE(result.out.find("0:00 / 0:01"), std::string::npos)
      << result.Describe();
  DecodedAudio played = ReadAudioFile(dir_ / "fluidsynth.wav");
  EXPECT_GE(played.Seconds(), 1.0);
  EXPECT_LE(played.Seconds(), 1.0 + audio::kMaxTailSeconds + 1);
  EXPECT_GT(RmsDbfs(played.samples), -50);
  // Uses the rate read from the file, as the driver writes it and not vort's own encoder.
  EXPECT_NEAR(PeakFrequency(played.samples, played.sampleRate, 0.2), 440, 3);
}

// Of a compressed font only the song's instruments are decoded, before it
// starts: a damaged instrument the song never selects does not stop it, one
// it selects, even late, stops it before a sound.
TEST_F(VortListen, ACompressedFontGivesOnlyTheSongsInstruments) {
  // Program 0 has a good sample and program 73 a damaged one. The tone outlasts the one-second
  // note, and key 69 plays it at its own pitch of 440 Hz.
  WriteFile(dir_ / "tones.sf3", CompressedFont({{0, OggVorbisTone(440, 1.5)},
                                                {73, std::string(4096, 'x')}}));
  WriteFile(dir_ / "piano.MID", ChordMidi({{0, 0, 69}}, 192));
  // The piano, then the flute on the same channel once the note has ended.
  WriteFile(dir_ / "late.MID",
            ChordMidi({{0, 0, 69}}, 192, std::string("\x60\xC0\x49", 3)));
  const std::vector<std::string> play = {"play", "--driver", "file"};
  const std::vector<std::string> render = {"render", "-o", "out.wav"};
  for (const auto& command : {play, render}) {
    const std::string output =
        command[0] == "play" ? "fluidsynth.wav" : "out.wav";
    std::vector<std::string> args = command;
    args.insert(args.end(), {"--soundfont", "tones.sf3", "piano.MID"});
    ProgramResult result = Vort(args);
    ASSERT_EQ(result.exitStatus, 0) << result.Describe();
    EXPECT_NEAR(PeakFrequency(ReadAudioFile(dir_ / output).samples, 44100, 0.2),
                440, 3)
        << command[0];
    // Removed so that the check after the second run cannot find this run's output.
    std::remove((dir_ / output).c_str());

    // Relies on the song being the last argument.
    args.back() = "late.MID";
    result = Vort(args);
    EXPECT_EQ(result.exitStatus, 1) << result.Describe();
    EXPECT_NE(result.err.find("late.MID: tones.sf3: not a sound font that "
                              "loads"),
              std::string::npos)
        << result.Describe();
    // Not even a position line may appear, which shows that the font was refused before playing
    // began.
    EXPECT_EQ(result.out, "") << command[0];
    EXPECT_FALSE(FileExists(dir_ / output)) << command[0];
  }
}

TEST_F(VortListen, PlaySaysWhenNoAudioOutputOpens) {
  WriteFile(dir_ / "A4.MID", ChordMidi({{0, 73, 69}}, 192));

  ProgramResult result = Vort({"play", "A4.MID", "--driver", "nosuch"});

  EXPECT_EQ(result.exitStatus, 1) << result.Describe();
  EXPECT_NE(result.err.find("A4.MID: no audio output opens with the driver "
                            "nosuch"),
            std::string::npos)
      << result.Describe();
  // The song is still the only file, so the failed start left nothing behind.
  EXPECT_EQ(dir_.Files(), Names{"A4.MID"});
}

}  // namespace
}  // namespace vortan::test
