#pragma once

/// Whether standard output is a console made for this program alone, as
/// Windows makes one for a program started from Explorer: no other process
/// is attached to it, so its window closes as the program ends.
bool consoleClosesWithProgram();

/// Waits for Enter on the console's keyboard, the keys typed before it
/// thrown away; a break ends the wait too.
void waitForEnterKey();
