#include "backoffice/ui/upestanaventas.h"

TPestanaVentas::TPestanaVentas(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("tsPanelVentas")); }
