// The rider selection dialog.
#include "orders/ui/useleccionardelivery.h"

#include <QComboBox>
#include <QLineEdit>

TfrmSeleccionarDelivery::TfrmSeleccionarDelivery(QWidget* parent) : QDialog(parent) {}

void TfrmSeleccionarDelivery::Preparar(TMemTable&) {}

bool SeleccionarDelivery(TMemTable&, QString&, QString&) { return false; }
