// The picker's choice: a table button, the counter, the table bar, the number field (its change,
// leaving it and its keys).
#include "orders/ui/uSeleccionaMesa.h"

#include "kit/MesaButton.h"
#include "kit/MostrovaLite.h"
#include "kit/MostrovaTheme.h"
#include "kit/PanelPersonalizable.h"
#include "kit/umessagedlg.h"
#include "data/globales.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Letters A to Z folded to lower case; every other character as it is.
QString PlegarAscii(const QString& Texto) {
  QString r = Texto;
  for (QChar& c : r)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return r;
}

}  // namespace

void TfrmSeleccionaMesa::ClickBtnMesa(QWidget* Boton) {
  if (CambiandoDeMesa() || !Boton) return;
  CambiarAMesaDesdeBoton(Boton);
  if (PageControl1->currentWidget() == Mesas) editNumeroDeMesa->Edit->setFocus();
  if (isVisible() && !SiempreVisible()) {
    m_textoEditado = false;
    done(mrOk);
  }
}

void TfrmSeleccionaMesa::IndicarMesa(int Mesa) {
  if (Mesa == 0) {
    EstablecerEnMesa(false);
    NumeroDeMesaElegida = 0;
    MesaFijada = true;
    return;
  }
  EstablecerEnMesa(true);
  // MesaFijada is cleared before the text changes, so that the change stores the table, and the
  // table is stored in any case: the text may already have been that number.
  MesaFijada = false;
  editNumeroDeMesa->Edit->setText(QString::number(Mesa));
  NumeroDeMesaElegida = Mesa;
}

void TfrmSeleccionaMesa::Cambiar(int Mesa) {
  EstablecerCambiandoDeMesa(true);
  struct TFin {
    TfrmSeleccionaMesa* v;
    ~TFin() { v->EstablecerCambiandoDeMesa(false); }
  } fin{this};
  IndicarMesa(Mesa);
  m_textoEditado = false;
  try {
    if (Enlaces.CambiarAMesa) Enlaces.CambiarAMesa();
    else EscribirLog(QStringLiteral("TfrmSeleccionaMesa: CambiarAMesa sin instalar"));
  } catch (const std::exception& e) {
    // A switch that failed (the LAN send) keeps the previous table; the operator reads why.
    MostrarMensaje(QStringLiteral("Error"), QString::fromUtf8(e.what()), TTipoDialogo::Error, TBotonDialogo::Ok);
  }
  QApplication::processEvents();
}

void TfrmSeleccionaMesa::CambiarAMesaDesdeBoton(QWidget* Boton) {
  PanelPersonalizable1->SalirDeEdicion();
  const int tag = Tag(Boton);
  if (tag != 0 && tag == (Enlaces.MesaActual ? Enlaces.MesaActual() : 0)) return;
  Cambiar(tag);
}

void TfrmSeleccionaMesa::ElegirMesa(int Mesa) {
  if (CambiandoDeMesa()) return;
  Cambiar(Mesa);
}

void TfrmSeleccionaMesa::editNumeroDeMesaChange(QObject* Sender) {
  PrimerBotonVisible = nullptr;
  const QString texto = PlegarAscii(editNumeroDeMesa->Edit->text().trimmed());
  const bool desdeEdit = qobject_cast<QLineEdit*>(Sender) != nullptr;
  if (desdeEdit) FormShow(true);
  const int numero = NumeroDeMesaDelTexto(texto);
  const QList<TMesaButton*> botones = BotonesMesas();
  if (numero >= 0) {
    // A number is no name: every button stays in view.
    for (TMesaButton* b : botones) b->setVisible(true);
    TMesaButton* b = EncontrarBotonMesa(numero);
    if (b && !MesaFijada) NumeroDeMesaElegida = Tag(b);
    return;
  }
  for (TMesaButton* b : botones) {
    const bool ver = texto.isEmpty() || PlegarAscii(b->text()).contains(texto);
    b->setVisible(ver);
    if (ver && !PrimerBotonVisible) PrimerBotonVisible = b;
  }
}

QWidget* TfrmSeleccionaMesa::BotonDelNumero() const {
  if (PrimerBotonVisible) return PrimerBotonVisible.data();
  return EncontrarBotonMesa(NumeroDeMesaDelTexto(editNumeroDeMesa->Edit->text()));
}

void TfrmSeleccionaMesa::editNumeroDeMesaEditingDone() {
  if (QWidget* b = BotonDelNumero()) {
    CambiarAMesaDesdeBoton(b);
    if (auto* m = qobject_cast<TMesaButton*>(b)) m->SetSeleccionado(true);
  } else if (editNumeroDeMesa->Edit->text().trimmed() == QLatin1String("0")) {
    CambiarAMesaDesdeBoton(btnMostrador);
  }
  m_textoEditado = false;
}

bool TfrmSeleccionaMesa::editNumeroDeMesaKeyDown(int Tecla) {
  const bool modal = isVisible() && !SiempreVisible();
  if (Tecla == Qt::Key_Escape && modal) {
    // Leaving by Esc chooses nothing.
    m_editingDoneConectado = false;
    return false;
  }
  if (Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter) {
    if (!modal) {
      editNumeroDeMesaEditingDone();
      return true;
    }
    if (QWidget* b = BotonDelNumero()) ClickBtnMesa(b);
    m_textoEditado = false;
    if (isVisible()) done(mrOk);
    return true;
  }
  return false;
}
