#pragma once
// The visual kit's start-up: registers the program's fonts and installs every hook the shared
// utilities and the settings store declared for the kit (the message and text questions, the
// option picker, the window theme, the program's own combo, the keyboard switch).

void InstalarKit();
