#pragma once

class QApplication;

// The program's start-up: creates the sheet (which runs its creation handler), shows it and
// runs the event loop. On the desktop exec() returns when the window closes, with the program's
// exit status; on the page it hands control back to the browser at once, and the sheet lives
// on, driven by the browser's events, until the tab closes.
int runCombatSheet(QApplication& application);
