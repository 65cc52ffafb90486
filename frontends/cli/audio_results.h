#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/audio_encoding.h"
#include "audio/midi_render.h"
#include "io/file_system.h"
#include "io/staged_file.h"

namespace vortan {

// One audio file of a render: where it goes and what it holds.
struct AudioResult {
  std::string path;
  int channel = -1;  // the MIDI channel (from 0) of a stem; -1 the mix
};

// A render's audio encoded into its result files as it comes. The files are
// temporaries (StagedFile) made when the first block arrives, so that a
// render that fails before it sounds leaves nothing, not even the folder;
// Commit() puts them all in place together.
class AudioResults : public audio::RenderSink {
 public:
  // folder: made when the first block comes ("" for none).
  AudioResults(FileSystem& fs, std::vector<AudioResult> results,
               audio::AudioFormat format, std::string folder);
  ~AudioResults() override;

  void Take(const float* mix,
            const std::array<const float*, audio::kMidiChannels>* channels,
            size_t frames) override;
  // Completes the files and renames them into place.
  void Commit();

  double Seconds() const {
    return static_cast<double>(frames_) / audio::kSampleRate;
  }

 private:
  struct Target;
  void Open();

  FileSystem& fs_;
  std::vector<AudioResult> results_;
  audio::AudioFormat format_;
  std::string folder_;
  std::vector<std::unique_ptr<Target>> targets_;
  bool opened_ = false;
  size_t frames_ = 0;
};

}  // namespace vortan
