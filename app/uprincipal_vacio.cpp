// Keeps the library non-empty while the main window has no source of its own.
