/*
 * Binds --midi and --gm-reset to the caller's form, which parsing fills by reference, so the form
 * must outlive the parse.
 */
#include "frontends/cli/commands.h"

namespace vortan {

void AddMidiFormOptions(CLI::App& subcommand, MidiForm& form) {
  CLI::Option* midi =
      subcommand
          .add_option_function<std::string>(
              "--midi",
              [&form](const std::string& value) {
                // The check below runs first, so a value other than daw can only be exact.
                form.forDaws = value == "daw";
              },
              "exact (the default): the MIDI file as the sequencer's "
              "programs write it; daw: for DAWs and notation programs, with "
              "the tracks named, a marker at each pattern start and the "
              "chord symbols on a track of their own")
          ->check(CLI::IsMember({"exact", "daw"}))
          ->type_name("FORM");
  // --gm-reset without --midi is a usage error.
  subcommand
      .add_flag("--gm-reset", form.gmReset,
                "With --midi daw: start with a General MIDI reset, the song "
                "a sixteenth later")
      ->needs(midi);
}

}  // namespace vortan
