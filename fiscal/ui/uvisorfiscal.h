#pragma once
// The fiscal drivers' window side: their progress texts go to a label of the main window, shown
// while there is a text and hidden when there is none, and their busy time shows the wait cursor.

#include "fiscal/LazCF.h"

#include <QPointer>

#include <memory>

class QLabel;

// The visor over a label. The label belongs to the window; a label already destroyed is skipped.
class TVisorEstadoEtiqueta : public TVisorEstadoFiscal {
public:
  explicit TVisorEstadoEtiqueta(QLabel* Etiqueta);
  ~TVisorEstadoEtiqueta() override;
  QString Texto() const override;
  void MostrarTexto(const QString& Texto) override;
  // Nested calls stack; each Ocupado(false) undoes one Ocupado(true).
  void CursorOcupado(bool Ocupado) override;

private:
  QPointer<QLabel> FEtiqueta;
  int FCursores = 0;
};

// The main window's two drivers, the main printer's and the alternative's, sharing one visor.
// The visor outlives both drivers (they are destroyed first).
struct TDriversFiscales {
  std::unique_ptr<TVisorEstadoEtiqueta> Visor;
  std::unique_ptr<TLazCFComponente> Principal;
  std::unique_ptr<TLazCFComponente> Alternativa;

  TDriversFiscales() = default;
  TDriversFiscales(TDriversFiscales&&) = default;
  TDriversFiscales& operator=(TDriversFiscales&&) = default;
  ~TDriversFiscales();
};

TDriversFiscales CrearDriversFiscales(QLabel* Etiqueta);
