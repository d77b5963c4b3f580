#pragma once

/// The program's main function, called once by the platform's entry once gData.console exists:
/// starts the kernel and the clock, runs "BSource User.tsc", then runs frames and pumps messages
/// until the pump reports the end, and shuts the kernel down. True on a normal end. Main thread.
bool MainProgram();

/// Batch entry without a frame loop: creates a console when there is none, starts the kernel, sets
/// the condition symbol CD_MAKE_BF, runs the second list and then the first, and shuts down.
void RunBatchJobs(const char* firstList, const char* secondList);

/// Runs each non-empty ";"-separated piece of text as a console line, after printing
/// "MYMSG_JOB_INFO;<piece>" to the log. A null text does nothing; a piece of 1,024 bytes or more
/// is refused with an error line.
void RunCommandList(const char* text);
