#pragma once
// Lines that must reach the log files at once.
//
// The file channels hold lines back for a moment and write them together (platform/multilog.h):
// a program killed in that moment loses them. Two kinds of line may not wait: an error line
// (EscribirLogError always writes out before it returns) and every line logged while a document
// is being saved, so that after a crash the log tells whether the document was stored.

// While an object of this class lives, every line its thread logs is written out to the log
// files before the log routine returns. Objects nest; the lines of other threads keep their pace.
class TLogAlInstante {
public:
  TLogAlInstante();
  ~TLogAlInstante();
  TLogAlInstante(const TLogAlInstante&) = delete;
  TLogAlInstante& operator=(const TLogAlInstante&) = delete;
};

class QDateTime;
class QString;

// A debug line stamped with a moment the caller read: a routine that logs many lines at once reads
// the clock once for all of them.
void EscribirLogEn(const QDateTime& momento, const QString& texto);
