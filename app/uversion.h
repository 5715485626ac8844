#pragma once
// The version of this build: the project version and the source revision it was built from, as
// the login window, the main window's title, the log's opening banner and the event rows show it.

#include <QString>

// "0.1.0 (7b49a83c1d)"; a "+" after the revision marks a build from a tree with changes.
QString VersionDeEstaCompilacion();
