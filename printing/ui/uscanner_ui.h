#pragma once
// The serial scanner typing into a QLineEdit: the box adapted to TDestinoScanner, and the
// IniciarScanner form the windows call with their search or code box.

#include "printing/uscanner.h"

#include <QPointer>

class QLineEdit;

// A QLineEdit as the scanner's box. It is held weakly: once the edit is gone nothing is
// delivered. Enter is a key press and release of Return sent to the edit, so that its own key
// handling (an event filter included) runs as if the cashier had typed it.
class TDestinoScannerEdit : public TDestinoScanner {
public:
  explicit TDestinoScannerEdit(QLineEdit* Edit);
  bool Existe() const override;
  QString Texto() const override;
  void PonerTexto(const QString& Texto) override;
  void PulsarEnter() override;

private:
  QPointer<QLineEdit> m_edit;
};

// IniciarScanner with the edit as its box (nullptr: codes are read and dropped).
TScannerThread* IniciarScanner(QLineEdit* Destino);
