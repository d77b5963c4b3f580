#pragma once

#include <string>
#include <vector>

/// The nettool commands (the words after the program name), writing their report into out and
/// their errors into error; the process exit code. Real time: the commands poll their sockets
/// about once a millisecond.
///
///   nettool echo PORT [--seconds S]
///       answers every message that reaches a pipe on PORT with the same message; "E" asks for
///       the echo's report ("R", then u32 datagrams received and u32 datagrams sent, the report's
///       own included).
///   nettool send HOST PORT COUNT SIZE
///       sends COUNT messages of SIZE bytes (1 to 1,000), one an update, through a pipe to an echo,
///       reads the answers, asks the echo for its report and prints the datagrams, messages and
///       bytes each way and the datagrams lost in each direction.
///   nettool relay LISTEN HOST PORT [--loss P] [--dup P] [--reorder P] [--seed N] [--seconds S]
///       forwards datagrams between the first sender on LISTEN and HOST:PORT, both ways, dropping,
///       doubling or holding back each with the given probabilities (0 to 1) drawn from a seeded
///       generator; prints what it did when it ends.
///   nettool server PORT [--seconds S]
///       runs the engine's server endpoint in a holder: every login is let in and every client sees
///       one object (the server's uptime); prints each client's state changes and the client
///       count. At its end (the seconds, or an interrupt) the server stops, sending state 6.
///   nettool client HOST PORT NAME PASSWORD [--seconds S]
///       runs the engine's client endpoint in a holder: prints its connection states and statuses,
///       and every 2 s its ping and object count; ends when the connection ends (exit code 0
///       when the server ended it after a login) or at the seconds.
int RunNetTool(const std::vector<std::string>& words, std::string& out, std::string& error);
