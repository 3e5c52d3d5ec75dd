// The start of both programs, first thing in main, before any file is
// opened or any message written:
//
//   - the signals set as the program needs them: past a file-size limit
//     (SIGXFSZ ignored, in both) a write fails like one to a full disk, with
//     the run-time error report, instead of the limit's signal ending the
//     run; as each program asks, a reader that goes away (SIGPIPE
//     ignored for its own writes, while SIGPIPE sent by another program
//     still ends it); and the one handler of every ending and crash signal
//     (ending_signals.hpp, Ctrl-C's SIGINT and SIGSEGV among them), in
//     every mode, which takes the way out (way_out.hpp: the import file
//     back as it was, the screens' terminal given back), then ends the
//     program by that very signal, so that a shell sees it (130 for Ctrl-C)
//     and stops a loop.  A signal ignored when the program started (a job
//     of a script started with "&", nohup's SIGHUP) stays ignored;
//   - the standard streams secured (standard_streams.hpp);
//   - the program's name given to the reasons (error_reasons.hpp), which put
//     it in front of every "skimo: NAME: reason" line, in the "Try 'skimo
//     --help'." hint and in the answer to --version.
#ifndef LADLE_SHARED_CLI_PROGRAM_START_HPP
#define LADLE_SHARED_CLI_PROGRAM_START_HPP

// What one program asks of the start-up.
struct ProgramStart {
  const char* name;  // "skimo"
  // A write to a reader that went away (a "| head") fails, with the
  // run-time error report and its reason, instead of the signal ending the
  // run without a word (a SIGPIPE sent by another program still ends it).
  bool broken_pipe_fails_writes;
};

void StartProgram(const ProgramStart& program);

#endif  // LADLE_SHARED_CLI_PROGRAM_START_HPP
