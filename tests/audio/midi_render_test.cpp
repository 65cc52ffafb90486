// The synthesiser on small MIDI files built here: pitch, transposition that
// leaves the drums, muting, the same samples every time, compressed and
// refused sound fonts and the audio formats read back.

#include "audio/midi_render.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <utility>

#include "audio/audio_encoding.h"
#include "audio/audio_error.h"
#include "audio/live_playback.h"
#include "audio/sound_font.h"
#include "tests/audio/audio_checks.h"
#include "tests/audio/compressed_font.h"
#include "tests/support/temp_dir.h"

namespace vortan::test {
namespace {

using audio::PlaySettings;

constexpr int kFlute = 73;
constexpr int kA4 = 69;
constexpr int kSnare = 38;
constexpr int kDrums = audio::kDrumChannel;

// A4 on a flute and a snare drum together, for one second.
const std::string kFluteAndSnare =
    ChordMidi({{0, kFlute, kA4}, {kDrums, 0, kSnare}}, 192);

PlaySettings Settings() {
  std::optional<std::string> font = audio::DefaultSoundFont();
  if (!font) throw std::runtime_error("no General MIDI sound font installed");
  PlaySettings settings;
  settings.soundFont = *font;
  return settings;
}

TEST(MidiRender, TranspositionMovesThePitchButNotTheDrums) {
  const Rendering plain = RenderToMemory(kFluteAndSnare, Settings(), true);
  struct Case {
    int transpose;
    double hertz;
  };
  for (Case c : {Case{0, 440.0}, Case{12, 880.0}}) {
    PlaySettings settings = Settings();
    settings.transpose = c.transpose;
    Rendering moved = RenderToMemory(kFluteAndSnare, settings, true);
    EXPECT_NEAR(PeakFrequency(moved.channels[0], audio::kSampleRate, 0.3),
                c.hertz, c.hertz * 0.01)
        << c.transpose;
    // The same drum sound; the render may end later or sooner, as the
    // moved note dies away.
    const std::vector<float>& drums = moved.channels[kDrums];
    const std::vector<float>& plainDrums = plain.channels[kDrums];
    size_t common = std::min(drums.size(), plainDrums.size());
    EXPECT_TRUE(
        std::equal(drums.begin(), drums.begin() + common, plainDrums.begin()))
        << c.transpose;
  }
}

TEST(MidiRender, AMutedChannelIsSilentAndTheOthersSound) {
  PlaySettings settings = Settings();
  settings.muted[0] = true;
  Rendering rendering = RenderToMemory(kFluteAndSnare, settings, true);

  EXPECT_EQ(RmsDbfs(rendering.channels[0]), -999);
  EXPECT_GT(RmsDbfs(rendering.channels[kDrums]), -50);
  EXPECT_GT(RmsDbfs(rendering.mix), -50);
}

// A chunk of a kind the player does not know (an XF song's information,
// say) is skipped: the song sounds as without it.
TEST(MidiRender, AChunkOfAnotherKindIsSkipped) {
  std::string withOther = kFluteAndSnare;
  withOther.insert(14, std::string("XFIH\0\0\0\x04info", 12));

  EXPECT_EQ(RenderToMemory(withOther, Settings(), false).mix,
            RenderToMemory(kFluteAndSnare, Settings(), false).mix);
}

TEST(MidiRender, GivesTheSameSamplesEveryTimeAndEndsWhenTheSoundDies) {
  Rendering first = RenderToMemory(kFluteAndSnare, Settings(), false);
  Rendering second = RenderToMemory(kFluteAndSnare, Settings(), false);

  EXPECT_EQ(first.mix, second.mix);
  // One second of notes, then their release, never more than the tail.
  EXPECT_GT(first.Seconds(), 1.0);
  EXPECT_LT(first.Seconds(), 1.0 + audio::kMaxTailSeconds + 0.1);
  EXPECT_TRUE(first.channels[0].empty());
}

// The head of a sound font: RIFF sfbk, then an INFO list of the given
// sub-chunks.
std::string SoundFontHead(const SubChunks& info) {
  return RiffChunk("RIFF", "sfbk" + RiffList("INFO", info));
}

// A compressed font of one instrument whose sample is no Ogg stream.
std::string DamagedCompressedFont(int program) {
  return CompressedFont({{program, std::string(4096, 'x')}});
}

// A render, and live playback as far as its audio output (there is no
// driver of that name: only a sound font that loads gets there).
const std::vector<std::pair<const char*, void (*)(const PlaySettings&)>>
    kWaysToPlay = {
        {"render",
         [](const PlaySettings& settings) {
           RenderToMemory(kFluteAndSnare, settings, false);
         }},
        {"live",
         [](const PlaySettings& settings) {
           audio::LivePlayback(kFluteAndSnare, settings, "nosuch");
         }},
};

TEST(MidiRender, RefusesWhatIsNoSoundFont) {
  TempDir dir;
  std::string font = ReadFile(Settings().soundFont);
  WriteFile(dir / "cut.sf2", font.substr(0, font.size() / 2));
  WriteFile(dir / "text.sf2", "not a sound font at all");
  WriteFile(dir / "riff.sf2", std::string("RIFF\x04\0\0\0sfbk", 12));
  // Of a compressed font the instruments the song selects are decoded
  // before it starts: the flute, or the piano that stands in for a font
  // without one.
  WriteFile(dir / "piano.sf3", DamagedCompressedFont(0));
  WriteFile(dir / "flute.sf3", DamagedCompressedFont(kFlute));
  for (std::string name : {"missing.sf2", "cut.sf2", "text.sf2", "riff.sf2",
                           "piano.sf3", "flute.sf3"}) {
    PlaySettings settings = Settings();
    settings.soundFont = dir / name;
    for (const auto& [way, play] : kWaysToPlay) {
      try {
        play(settings);
        ADD_FAILURE() << name << " was taken by " << way;
      } catch (const audio::AudioError& error) {
        EXPECT_NE(std::string(error.what())
                      .find(settings.soundFont + ": not a sound font"),
                  std::string::npos)
            << way << ": " << error.what();
      }
    }
  }
}

TEST(SoundFont, TellsCompressedSamplesByTheVersion) {
  TempDir dir;
  const std::string v2("\x02\0\x01\0", 4);
  const std::string v3("\x03\0\x00\0", 4);
  struct Case {
    const char* name;
    std::string bytes;
    bool compressed;
  };
  const std::vector<Case> cases = {
      {"sf2.sf2", SoundFontHead({{"ifil", v2}, {"INAM", "Font"}}), false},
      {"sf3.sf3", SoundFontHead({{"ifil", v3}, {"INAM", "Font"}}), true},
      // Found behind another sub-chunk of odd size.
      {"late.sf3", SoundFontHead({{"INAM", "Odd"}, {"ifil", v3}}), true},
      {"none.sf3", SoundFontHead({{"INAM", "Font"}}), false},
      {"cut.sf3", SoundFontHead({{"ifil", v3}}).substr(0, 30), false},
      {"text.sf3", "not a sound font at all", false},
  };
  for (const Case& c : cases) {
    WriteFile(dir / c.name, c.bytes);
    EXPECT_EQ(audio::HasCompressedSamples(dir / c.name), c.compressed)
        << c.name;
  }
  EXPECT_FALSE(audio::HasCompressedSamples(dir / "missing.sf3"));
  EXPECT_FALSE(audio::HasCompressedSamples(Settings().soundFont));
}

// A compressed font's samples are decoded as the song selects its
// instruments: they must all be there when the notes start.
TEST(SoundFont, ACompressedFontPlaysEveryInstrumentTheSongSelects) {
  const std::string sf3 = "/usr/share/sounds/sf3/default-GM.sf3";
  if (!std::filesystem::exists(sf3))
    GTEST_SKIP() << "no compressed General MIDI sound font installed";
  ASSERT_TRUE(audio::HasCompressedSamples(sf3));
  PlaySettings settings = Settings();
  settings.soundFont = sf3;

  Rendering first = RenderToMemory(kFluteAndSnare, settings, true);
  Rendering second = RenderToMemory(kFluteAndSnare, settings, true);

  EXPECT_NEAR(PeakFrequency(first.channels[0], audio::kSampleRate, 0.3), 440,
              4.4);
  EXPECT_GT(RmsDbfs(first.channels[kDrums]), -50);
  EXPECT_EQ(first.mix, second.mix);
}

TEST(AudioEncoding, EveryFormatReadsBackAsStereoAt44100) {
  Rendering rendering = RenderToMemory(kFluteAndSnare, Settings(), false);
  TempDir dir;
  struct Case {
    const char* name;
    int container;
  };
  for (Case c : {Case{"wav", SF_FORMAT_WAV}, Case{"flac", SF_FORMAT_FLAC},
                 Case{"ogg", SF_FORMAT_OGG}, Case{"mp3", SF_FORMAT_MPEG}}) {
    audio::AudioFormat format = *audio::AudioFormatNamed(c.name);
    std::string path =
        dir / (std::string("out") + audio::AudioExtension(format));
    WriteFile(path, EncodeToMemory(rendering.mix, format));

    DecodedAudio back = ReadAudioFile(path);
    EXPECT_EQ(back.format & SF_FORMAT_TYPEMASK, c.container) << c.name;
    EXPECT_EQ(back.sampleRate, 44100) << c.name;
    EXPECT_EQ(back.channels, 2) << c.name;
    // The lossy encoders pad a little at the ends.
    EXPECT_NEAR(back.Seconds(), rendering.Seconds(), 0.1) << c.name;
    EXPECT_NEAR(RmsDbfs(back.samples), RmsDbfs(rendering.mix), 1.0) << c.name;
  }
}

TEST(AudioEncoding, WavIsSixteenBitPcmWithEverySample) {
  // Beyond full scale at the end: clipped, not wrapped around.
  std::vector<float> audio = {0.0f, 0.5f, -0.5f, 0.25f, 1.5f, -1.5f};
  TempDir dir;
  WriteFile(dir / "a.wav", EncodeToMemory(audio, audio::AudioFormat::kWav));

  DecodedAudio back = ReadAudioFile(dir / "a.wav");
  EXPECT_EQ(back.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  ASSERT_EQ(back.samples.size(), 6u);
  EXPECT_NEAR(back.samples[1], 0.5, 1e-4);
  EXPECT_NEAR(back.samples[2], -0.5, 1e-4);
  EXPECT_GT(back.samples[4], 0.999);
  EXPECT_LT(back.samples[5], -0.999);
}

// An output whose disk fills up after half a kilobyte.
class FullDisk : public audio::EncodedOutput {
 public:
  void Write(const uint8_t*, size_t size) override {
    size_ += static_cast<int64_t>(size);
    if (size_ > 512) throw std::runtime_error("disk full");
  }
  size_t Read(uint8_t*, size_t) override { return 0; }
  void Seek(int64_t) override {}
  int64_t Position() override { return size_; }
  int64_t Size() override { return size_; }

 private:
  int64_t size_ = 0;
};

TEST(AudioEncoding, AFailingOutputReachesTheCaller) {
  std::vector<float> second(2 * audio::kSampleRate);
  for (size_t i = 0; i < second.size(); ++i)
    second[i] =
        0.25f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
  // Not Ogg: libsndfile 1.2.0 then leaks its Ogg stream, which the
  // sanitizer build reports; the failure reaches the caller all the same.
  for (const char* name : {"wav", "flac", "mp3"}) {
    FullDisk disk;
    EXPECT_THROW(
        {
          audio::AudioEncoder encoder(*audio::AudioFormatNamed(name), disk);
          encoder.Write(second.data(), audio::kSampleRate);
          encoder.Finish();
        },
        std::runtime_error)
        << name;
  }
}

}  // namespace
}  // namespace vortan::test
