/*
 * Feeds each block of a render to one encoder per result file and puts the files in place at the
 * end. The first Take opens the targets and each call writes to them; Commit finishes the encoders
 * and then hands over the staged files together.
 */
#include "frontends/cli/audio_results.h"

#include "frontends/cli/output_folder.h"

namespace vortan {
namespace {

// A temporary result file as an encoder's output.
class StagedOutput : public audio::EncodedOutput {
 public:
  explicit StagedOutput(BinaryFile& file) : file_(file) {}

  void Write(const uint8_t* data, size_t size) override {
    file_.Write(data, size);
  }
  size_t Read(uint8_t* data, size_t size) override {
    return file_.ReadUpTo(data, size);
  }
  void Seek(int64_t position) override { file_.Seek(position); }
  int64_t Position() override { return file_.Position(); }
  int64_t Size() override { return file_.Size(); }

 private:
  BinaryFile& file_;
};

}  // namespace

struct AudioResults::Target {
  Target(FileSystem& fs, const AudioResult& result, audio::AudioFormat format)
      : channel(result.channel),
        file(fs, result.path),
        output(file.file()),
        encoder(format, output) {}

  // The declaration order matters: output refers to file and encoder to output, so each is built
  // after the one it uses and destroyed before it.
  int channel;
  StagedFile file;
  StagedOutput output;
  audio::AudioEncoder encoder;
};

AudioResults::AudioResults(FileSystem& fs, std::vector<AudioResult> results,
                           audio::AudioFormat format, std::string folder)
    : fs_(fs),
      results_(std::move(results)),
      format_(format),
      folder_(std::move(folder)) {}

// Defined here, where Target is complete, as destroying the unique_ptrs requires.
AudioResults::~AudioResults() = default;

void AudioResults::Open() {
  opened_ = true;
  if (!folder_.empty()) MakeFolder(folder_);
  for (const AudioResult& result : results_)
    targets_.push_back(std::make_unique<Target>(fs_, result, format_));
}

void AudioResults::Take(
    const float* mix,
    const std::array<const float*, audio::kMidiChannels>* channels,
    size_t frames) {
  if (!opened_) Open();
  // channels is dereferenced for stems only, so a render whose results are all the mix can pass
  // null.
  for (const std::unique_ptr<Target>& target : targets_)
    target->encoder.Write(
        target->channel < 0 ? mix : (*channels)[target->channel], frames);
  frames_ += frames;
}

void AudioResults::Commit() {
  std::vector<StagedFile*> files;
  files.reserve(targets_.size());
  for (const std::unique_ptr<Target>& target : targets_) {
    // Every encoder finishes before the first file is committed, so an exception here leaves no
    // result renamed.
    target->encoder.Finish();
    files.push_back(&target->file);
  }
  CommitAll(files);
}

}  // namespace vortan
