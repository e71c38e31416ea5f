// OrvanHost: a console VST3 host for testing the plug-in through its real VST3 boundary.

#include "EditorCommand.h"
#include "HostCommandLine.h"
#include "IdleFloorCommand.h"
#include "InfoCommand.h"
#include "RenderCommand.h"
#include "StateCommand.h"
#include "StressCommand.h"
#include "X11Screen.h"

#include <juce_events/juce_events.h>
#include <iostream>

namespace
{
    // Printed as it stands for help and the help command. Nothing ties these option lists to what
    // each command accepts, so a command's options must be kept in step here by hand. The exit
    // codes listed at the end are the ones main and the commands return: 0, 1 and 2.
    const char* const helpText = R"(OrvanHost: loads a VST3 bundle with JUCE's VST3 host and tests it.

usage: OrvanHost <command> <bundle.vst3> [arguments]

  info <bundle>
      Description (name, manufacturer, version, category, uid), buses and layouts, parameters
      (index, VST3 id, name, default normalised value, text at default), latency and tail.

  render <bundle> <in.wav> <out.wav> [options]
  render <bundle> --generate KIND [--seconds S] <out.wav> [options]
      Renders audio through the plug-in (with its tail) into a 24-bit WAV.
      --generate KIND    swell (a tone that swells and fades twice), sine, noise or silence
      --seconds S        length of the generated signal (default 6)
      --curve SHAPE      give the plug-in a transfer curve first, through its saved state:
                         flat (no pitch change), rising (quiet down, loud up) or falling
      --param id=value   set a parameter first; repeatable. id: the parameter's name
                         ("Attack"), its JUCE ID ("attackMs") or its VST3 id. value: in the
                         parameter's units ("250", "-6.5"), a choice's text or index
                         ("Varispeed", "2"), or normalised with a trailing n ("0.5n")
      --block N          block size (default 512)
      --channels 1|2     mono or stereo layout (default: the input's)
      --rate R           sample rate (default: the input's, 48000 when generating)

  state <bundle> [--set id=value ...] [--write FILE]
  state <bundle> --read FILE [--write FILE]
      Sets parameters (same syntax as --param), saves the state with the VST3 state calls,
      restores it into a fresh instance and compares every parameter and the state saved
      again. FILE holds the host's state block.

  editor <bundle> <out.png> [--size WxH ...] [--nan-automation ID[,ID...]]
         [--restore-curve rising|falling]
         [--idle-cpu SECONDS [--idle-rounds N] [--max-idle-over-floor RATIOx+POINTS]]
         [--audio-cpu SECONDS]
      Opens the editor in an X window and saves screen grabs: out.png at the editor's own
      size and out-WxH.png per size (skipped when the editor cannot resize). Fails when no
      editor opens or a grab is blank. Needs a display:
      xvfb-run -a -s "-screen 0 1280x1024x24" OrvanHost editor ...
      --nan-automation IDs   with the editor open, an audio thread sends silent blocks to
                             process() whose changes for these parameters end on NaN (+Inf in
                             every fourth block) while the message loop runs; fails when a
                             dispatch round does not return, the queue does not drain, a block
                             is refused, the host hears an edit of them, or the editor then
                             looks other than before (out-after-nan.png)
      --restore-curve SHAPE  with the editor open, restore a state with that curve; fails
                             when the editor does not redraw it (out-after-restore.png) or
                             the saved state no longer holds it a little later
      --idle-cpu SECONDS     at the editor's own size and after each --size, dispatch
                             messages for SECONDS with nothing changing and print the
                             process's CPU time as a share of one core (and the message
                             thread's own share); before it, the same for the floor: an
                             empty view of that size in the same window (idle-floor, run
                             as a child process while the editor stays open)
      --idle-rounds N        measure the floor and the editor in turn N times (default 1)
                             and print the medians and each round's pair
      --max-idle-over-floor RATIOx+POINTS
                             fail when, in more than half the rounds, the editor's idle
                             figure is above RATIO times that round's floor plus POINTS
                             percentage points (e.g. 3x+3; also RATIOx or +POINTS)
      --audio-cpu SECONDS    the editor's figure (no floor, no bound) while an audio thread
                             plays a swelling tone through processBlock in real time, so
                             the level display keeps moving

  idle-floor WxH SECONDS
      The floor for editor --idle-cpu, without a plug-in: opens the editor's window with an
      empty embedded view of WxH in it, lets it paint, dispatches messages for SECONDS and
      prints the process's CPU time as a share of one core. Needs a display.

  stress <bundle>
      Process before prepare, prepare again with smaller and larger blocks, blocks longer
      than announced, one NaN or Inf input sample in every pitch mode (must play as 0),
      8 kHz to 384 kHz, zero-length blocks, state restores while another
      thread processes, 32 instances; fails on a NaN or Inf in the output.

Exit codes: 0 success, 1 failure, 2 bad arguments.
)";
} // namespace

// Dispatches on the first argument that is not an option. Each command parses and checks its own
// arguments, and its return value becomes the process's exit code.
int main (int argc, char* argv[])
{
    // Before JUCE opens the display: Xlib must know about threads and must not exit on
    // harmless errors when no window manager runs.
    X11Screen::prepareProcess();

    // Parsed before JUCE starts, so help can be printed without opening a display.
    const HostCommandLine args (argc, argv);
    const auto& command = args.getCommand();

    // --help anywhere wins over any command: "info x.vst3 --help" prints help and exits with 0,
    // without loading anything.
    if (command.isEmpty() || command == "help" || args.has ("--help"))
    {
        std::cout << helpText;
        // Exits with 2 only when no command was given at all. Asking for help, with the help
        // command or --help, exits with 0.
        return command.isEmpty() && ! args.has ("--help") ? 2 : 0;
    }

    // Starts JUCE's message manager and GUI support, which the commands below run with, and shuts
    // them down when main returns after the command.
    const juce::ScopedJuceInitialiser_GUI juce;

    // Command names must match exactly and are case-sensitive; a name that matches none falls
    // through to the error below.
    if (command == "info")   return InfoCommand::run (args);
    if (command == "render") return RenderCommand::run (args);
    if (command == "state")  return StateCommand::run (args);
    if (command == "editor") return EditorCommand::run (args);
    if (command == "stress") return StressCommand::run (args);
    // idle-floor is also what IdleFloorCommand::measureInChildProcess starts in a child copy of
    // this program, whose printed line the parent reads back.
    if (command == "idle-floor") return IdleFloorCommand::run (args);

    // Returns 2, the same code as for bad arguments.
    std::cerr << "unknown command \"" << command << "\"; see OrvanHost --help" << std::endl;
    return 2;
}
