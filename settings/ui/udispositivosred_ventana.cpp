#include "settings/ui/udispositivosred_ventana.h"

#include "data/globales.h"
#include "kit/umessagedlg.h"
#include "platform/excepcion.h"
#include "settings/udispositivosred.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

QPushButton* Boton(QWidget* Padre, const char* Nombre, const QString& Texto) {
  auto* b = new QPushButton(Texto, Padre);
  b->setObjectName(QString::fromLatin1(Nombre));
  b->setAutoDefault(false);
  return b;
}

QString Fecha(qint64 Ms) {
  return Ms > 0 ? QDateTime::fromMSecsSinceEpoch(Ms).toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

}  // namespace

TfrmDispositivosRed::TfrmDispositivosRed(QWidget* Padre) : QDialog(Padre) {
  setObjectName(QStringLiteral("frmDispositivosRed"));
  setWindowTitle(QStringLiteral("Dispositivos de la red"));
  auto* v = new QVBoxLayout(this);
  auto* ayuda = new QLabel(QStringLiteral("Un dispositivo que se registra queda pendiente y no lee ni cambia nada del negocio "
                                          "hasta que se lo autoriza aquí."),
                           this);
  ayuda->setWordWrap(true);
  v->addWidget(ayuda);
  Grilla = new QTableWidget(0, 6, this);
  Grilla->setObjectName(QStringLiteral("grDispositivos"));
  Grilla->setHorizontalHeaderLabels({QStringLiteral("Estado"), QStringLiteral("Nombre"), QStringLiteral("Dirección"),
                                     QStringLiteral("Equipo"), QStringLiteral("Aplicación"), QStringLiteral("Última vez")});
  Grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grilla->setSelectionMode(QAbstractItemView::SingleSelection);
  Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grilla->horizontalHeader()->setStretchLastSection(true);
  Grilla->verticalHeader()->hide();
  v->addWidget(Grilla, 1);
  auto* h = new QHBoxLayout;
  btnAprobar = Boton(this, "btnAprobar", QStringLiteral("Autorizar"));
  btnRechazar = Boton(this, "btnRechazar", QStringLiteral("Rechazar"));
  btnActualizar = Boton(this, "btnActualizar", QStringLiteral("Actualizar"));
  btnCerrar = Boton(this, "btnCerrar", QStringLiteral("Cerrar"));
  h->addWidget(btnAprobar);
  h->addWidget(btnRechazar);
  h->addWidget(btnActualizar);
  h->addStretch(1);
  h->addWidget(btnCerrar);
  v->addLayout(h);
  connect(btnAprobar, &QPushButton::clicked, this, &TfrmDispositivosRed::btnAprobarClick);
  connect(btnRechazar, &QPushButton::clicked, this, &TfrmDispositivosRed::btnRechazarClick);
  connect(btnActualizar, &QPushButton::clicked, this, &TfrmDispositivosRed::Cargar);
  connect(btnCerrar, &QPushButton::clicked, this, &QDialog::accept);
  connect(Grilla, &QTableWidget::itemSelectionChanged, this, &TfrmDispositivosRed::ActualizarBotones);
  resize(760, 420);
  Cargar();
}

void TfrmDispositivosRed::Cargar() {
  const QString seleccionada = MacSeleccionada();
  std::vector<TDispositivoRed> lista;
  try {
    lista = DispositivosRed();
  } catch (const std::exception& e) {
    EscribirLog(MensajeDe(e));
    MostrarMensaje(QStringLiteral("Error"), MensajeDe(e), TTipoDialogo::Error, TBotonDialogo::Ok);
  }
  Grilla->setRowCount(int(lista.size()));
  for (int f = 0; f < int(lista.size()); ++f) {
    const TDispositivoRed& d = lista[size_t(f)];
    const QString equipo = (d.Fabricante + QLatin1Char(' ') + d.Modelo).trimmed();
    const QString app = (d.TipoApp + QLatin1Char(' ') + d.VersionApp).trimmed();
    const QStringList celdas = {TextoEstadoDispositivo(d.Estado), d.Nombre, d.Mac, equipo, app, Fecha(d.UltimaVez)};
    for (int c = 0; c < celdas.size(); ++c) {
      auto* item = new QTableWidgetItem(celdas.at(c));
      if (c == 0) item->setData(Qt::UserRole, d.Estado);
      if (c == 2) item->setData(Qt::UserRole, d.Mac);
      Grilla->setItem(f, c, item);
    }
  }
  Seleccionar(seleccionada);
  ActualizarBotones();
}

QString TfrmDispositivosRed::MacSeleccionada() const {
  const int f = Grilla->currentRow();
  if (f < 0 || !Grilla->item(f, 2) || Grilla->selectedItems().isEmpty()) return {};
  return Grilla->item(f, 2)->data(Qt::UserRole).toString();
}

void TfrmDispositivosRed::Seleccionar(const QString& Mac) {
  Grilla->clearSelection();
  if (Mac.isEmpty()) return;
  for (int f = 0; f < Grilla->rowCount(); ++f)
    if (Grilla->item(f, 2) && Grilla->item(f, 2)->data(Qt::UserRole).toString() == Mac) Grilla->selectRow(f);
}

void TfrmDispositivosRed::ActualizarBotones() {
  const int f = Grilla->selectedItems().isEmpty() ? -1 : Grilla->currentRow();
  const QString estado = f >= 0 && Grilla->item(f, 0) ? Grilla->item(f, 0)->data(Qt::UserRole).toString() : QString();
  btnAprobar->setEnabled(f >= 0 && estado != QLatin1String("authorized"));
  btnRechazar->setEnabled(f >= 0 && estado != QLatin1String("rejected"));
}

void TfrmDispositivosRed::btnAprobarClick() {
  const QString mac = MacSeleccionada();
  if (mac.isEmpty()) return;
  QString error;
  if (!AprobarDispositivoRed(mac, error))
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pudo autorizar el dispositivo: ") + error, TTipoDialogo::Error,
                   TBotonDialogo::Ok);
  Cargar();
}

void TfrmDispositivosRed::btnRechazarClick() {
  const QString mac = MacSeleccionada();
  if (mac.isEmpty()) return;
  if (MostrarMensaje(QStringLiteral("Confirmación"),
                     QStringLiteral("¿Rechazar el dispositivo ") + mac + QStringLiteral("? No podrá volver a registrarse."),
                     TTipoDialogo::Confirmacion, TBotonDialogo::Si | TBotonDialogo::No) != mrYes)
    return;
  QString error;
  if (!RechazarDispositivoRed(mac, error))
    MostrarMensaje(QStringLiteral("Error"), QStringLiteral("No se pudo rechazar el dispositivo: ") + error, TTipoDialogo::Error,
                   TBotonDialogo::Ok);
  Cargar();
}
