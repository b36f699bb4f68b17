#pragma once

#include <csignal>

/// Installs `handling` for `number`, unless whoever started the program
/// wanted the signal ignored (as nohup does): then it stays ignored.
void takeOverUnlessIgnored(int number, const struct sigaction& handling);
