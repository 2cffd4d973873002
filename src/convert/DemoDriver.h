#pragma once
// The demonstration run of scripts/demo.sh: on a machine without a display the README's
// run command starts the program on a virtual display with three sample clips on its
// command line, and this drives the shown window through its own handlers: the first
// profile, the output directory, Start, screenshots during and after the run, then the
// program ends.
//
// It acts only when the environment variable CLIPVANE_DEMO_OUTPUT names the output
// directory; CLIPVANE_DEMO_SHOTS names the directory for the screenshots (default: the
// output directory's parent).
class TMainForm;

// Call once the main window is shown, before the event loop runs. Returns true when a
// demonstration run was scheduled.
bool MaybeStartDemo(TMainForm& form);
