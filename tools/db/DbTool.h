#pragma once

#include <string>
#include <vector>

/// The dbtool words (those after the program name), writing their report into out and their errors
/// into error; the process exit code (0, 1 when a step failed, 2 for a wrong line).
///
///   dbtool FILE [--workers N] STEP [, STEP]...
///       connects the score database client to the SQLite file FILE (made when missing) with N
///       workers (10 by default) and runs the steps in order, each step's words apart from the next
///       by a "," word:
///     sql TEXT                              the tool's own statement on the file (tables, rows)
///     read TABLE KEYCOL KEY COLUMN          a request, like the four below: prints "id N" or
///     score TABLE KEYCOL KEY COL SCORE COL2 VALUE2            "refused, no id"
///     rate TABLE KEYCOL KEY COUNTCOL RATECOL RATING [PREVIOUS]
///     entry TABLE COLUMN=VALUE...
///     status TABLE KEYCOL KEY COLUMN=VALUE (ten of them)
///     wait                                  waits for every request so far and prints, in the order of
///                                           submission, "id N state S result R" ("-": none or empty)
///     release ID                            prints "release N true" or "release N false"
///     hold / free                           holds the file so that the workers wait, then lets them go
///     running ID                            waits until the request runs
///     close                                 closes the client: later requests are refused
///   The steps end with a wait.
int RunDbTool(const std::vector<std::string>& words, std::string& out, std::string& error);
