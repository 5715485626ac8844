#pragma once
// TfrmNuevaPromocion: the editor of one promotion row.

#include "kit/uformbase.h"

#include <QString>

class TfrmNuevaPromocion : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmNuevaPromocion(QWidget* parent = nullptr);

  bool bNuevo = true;  // set by the caller before AbrirPromocion
  // An empty id opens a new promotion. Runs the window modally; true when it was saved.
  bool AbrirPromocion(const QString& id);
};
